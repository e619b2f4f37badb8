#include "key_events.h"

#include <zentrel/screenlib/cp437.h>
#include <zentrel/vpc/pc_keyboard.h>

#include <array>
#include <cstdint>

namespace zentrel::web::detail {
namespace {

using zentrel::vpc::Key;
using zentrel::vpc::KeyStroke;
using zentrel::vpc::Modifiers;
using zentrel::vpc::PairOf;
using zentrel::vpc::TypingKeyOf;

struct NamedKey {
  std::string_view code;
  Key key;
};

constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"Escape", Key::kEsc},     {"Backspace", Key::kBackspace},
    {"Tab", Key::kTab},        {"Enter", Key::kEnter},
    {"Insert", Key::kInsert},  {"Delete", Key::kDelete},
    {"Home", Key::kHome},      {"End", Key::kEnd},
    {"PageUp", Key::kPageUp},  {"PageDown", Key::kPageDown},
    {"ArrowUp", Key::kUp},     {"ArrowDown", Key::kDown},
    {"ArrowLeft", Key::kLeft}, {"ArrowRight", Key::kRight},
    {"F1", Key::kF1},          {"F2", Key::kF2},
    {"F3", Key::kF3},          {"F4", Key::kF4},
    {"F5", Key::kF5},          {"F6", Key::kF6},
    {"F7", Key::kF7},          {"F8", Key::kF8},
    {"F9", Key::kF9},          {"F10", Key::kF10},
    {"F11", Key::kF11},        {"F12", Key::kF12},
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

// The keypad's keys that Num Lock leaves alone; its = and , have no PC key: the main keyboard's.
constexpr std::array<NamedKey, 7> kKeypadCodes = {{
    {"NumpadDivide", Key::kPadSlash},
    {"NumpadMultiply", Key::kPadStar},
    {"NumpadSubtract", Key::kPadMinus},
    {"NumpadAdd", Key::kPadPlus},
    {"NumpadEnter", Key::kPadEnter},
    {"NumpadEqual", Key::kEquals},
    {"NumpadComma", Key::kComma},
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

std::optional<KeyStroke> KeypadKey(const KeyEvent& event) {
  constexpr std::string_view kPrefix = "Numpad";
  if (event.code.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view rest = event.code.substr(kPrefix.size());
  // Num Lock is on when the key types its digit or point.
  const bool typed = event.key.size() == 1 && ((event.key[0] >= '0' && event.key[0] <= '9') ||
                                               event.key[0] == '.' || event.key[0] == ',');
  const Modifiers num_lock = {.num_lock_off = !typed};
  if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
    return KeyStroke{static_cast<Key>(static_cast<int>(Key::kPad0) + (rest[0] - '0')), num_lock};
  }
  if (rest == "Decimal") return KeyStroke{Key::kPadPoint, num_lock};
  for (const NamedKey& entry : kKeypadCodes) {
    if (entry.code == event.code) return KeyStroke{entry.key};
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
    if (named.code == event.code) return PairOf({named.key, modifiers});
  }
  if (const std::optional<KeyStroke> keypad = KeypadKey(event)) {
    return PairOf({keypad->key, keypad->modifiers | modifiers});
  }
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
    const KeyStroke found = TypingKeyOf(character);
    Modifiers own = modifiers;
    own.shift = found.modifiers.shift;
    return PairOf({found.key, own});
  }
  const Key key = TypingKeyOf(static_cast<uint8_t>(typing->character)).key;
  // Caps Lock turns the letters' case over, Shift included, as the BIOS does.
  const bool letter = typing->character >= 'a' && typing->character <= 'z';
  Modifiers shifted = modifiers;
  if (letter && event.caps_lock) shifted.shift = !shifted.shift;
  return PairOf({key, shifted});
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
      keys.push_back(*PairOf({Key::kEnter}));
    } else if (*code_point == U'\t') {
      keys.push_back(*PairOf({Key::kTab}));
    } else if (*code_point >= 0x20 && *code_point < 0x7F) {
      keys.push_back(*PairOf(TypingKeyOf(static_cast<uint8_t>(*code_point))));
    } else if (const std::optional<uint8_t> byte = zentrel::Cp437FromUnicode(*code_point)) {
      keys.push_back({0, *byte});
    }
  }
  return keys;
}

}  // namespace zentrel::web::detail
