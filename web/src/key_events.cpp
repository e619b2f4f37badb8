#include "key_events.h"

#include <zentrel/screenlib/cp437.h>

#include <array>
#include <cstdint>

#include "pc_keyboard.h"

namespace zentrel::web::detail {
namespace {

namespace pc_keys = zentrel::terminal::detail::pc_keys;
using zentrel::terminal::detail::KeypadKeyOf;
using zentrel::terminal::detail::Modifiers;
using zentrel::terminal::detail::PairOf;
using zentrel::terminal::detail::PcKey;
using zentrel::terminal::detail::TypingKeyOf;

struct NamedKey {
  std::string_view code;
  PcKey key;
};

constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Escape", pc_keys::kEsc},       {"Backspace", pc_keys::kBackspace},
    {"Tab", pc_keys::kTab},          {"Enter", pc_keys::kEnter},
    {"Insert", pc_keys::kInsert},    {"Delete", pc_keys::kDelete},
    {"Home", pc_keys::kHome},        {"End", pc_keys::kEnd},
    {"PageUp", pc_keys::kPageUp},    {"PageDown", pc_keys::kPageDown},
    {"ArrowUp", pc_keys::kUp},       {"ArrowDown", pc_keys::kDown},
    {"ArrowLeft", pc_keys::kLeft},   {"ArrowRight", pc_keys::kRight},
    {"F1", pc_keys::kFunction[0]},   {"F2", pc_keys::kFunction[1]},
    {"F3", pc_keys::kFunction[2]},   {"F4", pc_keys::kFunction[3]},
    {"F5", pc_keys::kFunction[4]},   {"F6", pc_keys::kFunction[5]},
    {"F7", pc_keys::kFunction[6]},   {"F8", pc_keys::kFunction[7]},
    {"F9", pc_keys::kFunction[8]},   {"F10", pc_keys::kFunction[9]},
    {"F11", pc_keys::kFunction[10]}, {"F12", pc_keys::kFunction[11]},
}};

// The typing keys by their code, each with the character it types unshifted on a US keyboard.
struct TypingCode {
  std::string_view code;
  char character;
};
constexpr std::array<TypingCode, 12> kSymbolCodes = {{
    {"Minus", '-'},
    {"Equal", '='},
    {"BracketLeft", '['},
    {"BracketRight", ']'},
    {"Backslash", '\\'},
    {"Semicolon", ';'},
    {"Quote", '\''},
    {"Backquote", '`'},
    {"Comma", ','},
    {"Period", '.'},
    {"Slash", '/'},
    {"Space", ' '},
}};

// The keypad, as the terminal's kitty protocol numbers it: the digits and the point with Num
// Lock on, the editing keys with it off, then the operators and Enter.
constexpr uint32_t kKeypadDigit0 = 57399;
constexpr uint32_t kKeypadPoint = 57409;
constexpr std::array<uint32_t, 10> kKeypadEditing = {57425, 57424, 57420, 57422, 57417,
                                                     57427, 57418, 57423, 57419, 57421};
constexpr uint32_t kKeypadDelete = 57426;
struct KeypadCode {
  std::string_view code;
  uint32_t number;
};
constexpr std::array<KeypadCode, 7> kKeypadCodes = {{
    {"NumpadDivide", 57410},
    {"NumpadMultiply", 57411},
    {"NumpadSubtract", 57412},
    {"NumpadAdd", 57413},
    {"NumpadEnter", 57414},
    {"NumpadEqual", 57415},
    {"NumpadComma", 57416},
}};

// The code point of `text` when it is exactly one character; nothing otherwise.
std::optional<char32_t> SingleCodePoint(std::string_view text, size_t* used = nullptr) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 0;
  if (length == 0 || text.size() < length) return std::nullopt;
  char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = code_point << 6 | (next & 0x3F);
  }
  if (used != nullptr)
    *used = length;
  else if (text.size() != length)
    return std::nullopt;
  return code_point;
}

std::optional<PcKey> KeypadKey(const KeyEvent& event) {
  constexpr std::string_view kPrefix = "Numpad";
  if (event.code.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view rest = event.code.substr(kPrefix.size());
  // Num Lock is on when the key types its digit or point.
  const bool typed = event.key.size() == 1 && ((event.key[0] >= '0' && event.key[0] <= '9') ||
                                               event.key[0] == '.' || event.key[0] == ',');
  if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
    const int digit = rest[0] - '0';
    return KeypadKeyOf(typed ? kKeypadDigit0 + digit : kKeypadEditing[digit]);
  }
  if (rest == "Decimal") return KeypadKeyOf(typed ? kKeypadPoint : kKeypadDelete);
  for (const KeypadCode& entry : kKeypadCodes) {
    if (entry.code == event.code) return KeypadKeyOf(entry.number);
  }
  return std::nullopt;
}

// The typing key at `code` on a US keyboard, and the character it types unshifted.
std::optional<TypingCode> TypingCodeOf(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return TypingCode{code, static_cast<char>(code[3] - 'A' + 'a')};
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return TypingCode{code, code[5]};
  }
  for (const TypingCode& entry : kSymbolCodes) {
    if (entry.code == code) return entry;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyPair> PairOfKeyEvent(const KeyEvent& event) {
  const Modifiers modifiers{.shift = event.shift, .ctrl = event.ctrl, .alt = event.alt};
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == event.code) return PairOf(named.key, modifiers);
  }
  if (const std::optional<PcKey> keypad = KeypadKey(event)) return PairOf(*keypad, modifiers);
  // A character the layout types beyond ASCII (é, ß, £) is its code page 437 byte, as it would
  // have been on a PC set up for that keyboard.
  if (!event.ctrl && !event.alt) {
    if (const std::optional<char32_t> typed = SingleCodePoint(event.key); typed && *typed >= 0x80) {
      const std::optional<uint8_t> byte = zentrel::Cp437FromUnicode(*typed);
      if (!byte) return std::nullopt;
      return KeyPair{0, *byte};
    }
  }
  std::optional<TypingCode> typing = TypingCodeOf(event.code);
  if (!typing) {
    // A key without a place (an on-screen keyboard's) is the key that types its character.
    const std::optional<char32_t> typed = SingleCodePoint(event.key);
    if (!typed || *typed < 0x20 || *typed >= 0x7F) return std::nullopt;
    const auto character = static_cast<uint8_t>(*typed);
    const auto found = TypingKeyOf(character);
    Modifiers own = modifiers;
    own.shift = found.shifted;
    return PairOf(found.key, own);
  }
  const PcKey key = TypingKeyOf(static_cast<uint8_t>(typing->character)).key;
  // Caps Lock turns the letters' case over, Shift included, as the BIOS does.
  const bool letter = typing->character >= 'a' && typing->character <= 'z';
  Modifiers shifted = modifiers;
  if (letter && event.caps_lock) shifted.shift = !shifted.shift;
  return PairOf(key, shifted);
}

std::vector<KeyPair> PairsOfText(std::string_view utf8, size_t limit) {
  std::vector<KeyPair> keys;
  size_t at = 0;
  while (at < utf8.size() && keys.size() < limit) {
    size_t used = 0;
    const std::optional<char32_t> code_point = SingleCodePoint(utf8.substr(at), &used);
    if (!code_point) {
      ++at;
      continue;
    }
    at += used;
    if (*code_point == U'\r') continue;  // CR LF is one line break
    if (*code_point == U'\n') {
      keys.push_back({0x1C, 0x0D});
    } else if (*code_point == U'\t') {
      keys.push_back({0x0F, 0x09});
    } else if (*code_point >= 0x20 && *code_point < 0x7F) {
      const auto c = static_cast<uint8_t>(*code_point);
      const auto typed = TypingKeyOf(c);
      keys.push_back(
          {static_cast<uint8_t>((typed.shifted ? typed.key.shift : typed.key.plain) >> 8), c});
    } else if (const std::optional<uint8_t> byte = zentrel::Cp437FromUnicode(*code_point)) {
      keys.push_back({0, *byte});
    }
  }
  return keys;
}

}  // namespace zentrel::web::detail
