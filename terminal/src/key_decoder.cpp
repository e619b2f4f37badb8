#include "key_decoder.h"

#include <zentrel/screenlib/cp437.h>

#include <algorithm>
#include <string>

#include "pc_keyboard.h"

namespace zentrel::terminal::detail {
namespace {

constexpr char kEsc = 0x1B;

// Longer control sequences and device strings are garbage: dropped rather than waited for.
constexpr size_t kMaxControlSequence = 64;
constexpr size_t kMaxDeviceString = 256;

// The keys of the xterm forms CSI 1;m<final> and CSI <number>;m~.
std::optional<PcKey> KeyOfFinal(char final) {
  switch (final) {
    case 'A':
      return pc_keys::kUp;
    case 'B':
      return pc_keys::kDown;
    case 'C':
      return pc_keys::kRight;
    case 'D':
      return pc_keys::kLeft;
    case 'E':
      return pc_keys::kBegin;
    case 'F':
      return pc_keys::kEnd;
    case 'H':
      return pc_keys::kHome;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return pc_keys::kFunction[final - 'P'];
    default:
      return std::nullopt;
  }
}

std::optional<PcKey> KeyOfNumber(uint32_t number) {
  switch (number) {
    case 1:
    case 7:
      return pc_keys::kHome;
    case 2:
      return pc_keys::kInsert;
    case 3:
      return pc_keys::kDelete;
    case 4:
    case 8:
      return pc_keys::kEnd;
    case 5:
      return pc_keys::kPageUp;
    case 6:
      return pc_keys::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return pc_keys::kFunction[number - 11];
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return pc_keys::kFunction[number - 12];
    case 23:
    case 24:
      return pc_keys::kFunction[number - 13];
    default:
      return std::nullopt;
  }
}

// The modifier parameter of a report (1 + bits); nothing when it is out of range. Super, Hyper
// and Meta count as Alt, the PC's only other modifier; the lock states do not count.
std::optional<Modifiers> ModifiersOf(uint32_t parameter) {
  if (parameter < 1 || parameter > 256) return std::nullopt;
  const uint32_t bits = parameter - 1;
  return Modifiers{.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 0x3A) != 0};
}

// The parameters of a control sequence: fields split by ';', each of numbers split by ':', an
// empty number 0. Nothing when a byte is not a digit or a number is absurdly large.
std::optional<std::vector<std::vector<uint32_t>>> FieldsOf(std::string_view parameters) {
  std::vector<std::vector<uint32_t>> fields(1, std::vector<uint32_t>(1, 0));
  for (const char c : parameters) {
    if (c == ';') {
      fields.emplace_back(1, 0);
    } else if (c == ':') {
      fields.back().push_back(0);
    } else if (c >= '0' && c <= '9') {
      uint32_t& number = fields.back().back();
      if (number > 0x10FFFF) return std::nullopt;
      number = number * 10 + static_cast<uint32_t>(c - '0');
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

// The first number of field `index`, or `fallback` where the sequence has no such field.
uint32_t Field(const std::vector<std::vector<uint32_t>>& fields, size_t index, uint32_t fallback) {
  return index < fields.size() ? fields[index][0] : fallback;
}

// Forms that are no control sequence with parameters: SS3 (Esc O), the Linux console's F1 to F5
// and the back tab.
struct FixedSequence {
  const char* bytes;
  KeyPair key;
};
constexpr std::array<FixedSequence, 18> kFixedSequences = {{
    {"\x1bOA", {0x48, 0}},
    {"\x1bOB", {0x50, 0}},
    {"\x1bOC", {0x4D, 0}},
    {"\x1bOD", {0x4B, 0}},
    {"\x1bOH", {0x47, 0}},
    {"\x1bOF", {0x4F, 0}},
    {"\x1bOM", {0x1C, 0x0D}},
    {"\x1bOP", {0x3B, 0}},
    {"\x1bOQ", {0x3C, 0}},
    {"\x1bOR", {0x3D, 0}},
    {"\x1bOS", {0x3E, 0}},
    {"\x1b[[A", {0x3B, 0}},
    {"\x1b[[B", {0x3C, 0}},
    {"\x1b[[C", {0x3D, 0}},
    {"\x1b[[D", {0x3E, 0}},
    {"\x1b[[E", {0x3F, 0}},
    {"\x1b[Z", {0x0F, 0}},
    {"\x1bOE", {0x4C, 0}},
}};

// The keypad in application mode: its digits and operators, as the PC's keypad gives them with
// Num Lock on. Keypad comma and equals have no PC key: the main keyboard's.
constexpr std::array<FixedSequence, 17> kKeypadSequences = {{
    {"\x1bOp", {0x52, '0'}},
    {"\x1bOq", {0x4F, '1'}},
    {"\x1bOr", {0x50, '2'}},
    {"\x1bOs", {0x51, '3'}},
    {"\x1bOt", {0x4B, '4'}},
    {"\x1bOu", {0x4C, '5'}},
    {"\x1bOv", {0x4D, '6'}},
    {"\x1bOw", {0x47, '7'}},
    {"\x1bOx", {0x48, '8'}},
    {"\x1bOy", {0x49, '9'}},
    {"\x1bOn", {0x53, '.'}},
    {"\x1bOm", {0x4A, '-'}},
    {"\x1bOk", {0x4E, '+'}},
    {"\x1bOj", {0x37, '*'}},
    {"\x1bOo", {0x35, '/'}},
    {"\x1bOl", {0x33, ','}},
    {"\x1bOX", {0x0D, '='}},
}};

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

namespace {

// The key that types `byte`, with the modifiers it takes. Pre: byte < 80h and byte is not Esc.
std::pair<PcKey, Modifiers> KeyTyping(uint8_t byte, uint8_t backspace_byte) {
  // Backspace sends DEL on nearly every terminal, whatever its entry says; ^H is Backspace only
  // where the entry says so, and Ctrl-H elsewhere.
  if (byte == 0x7F || byte == backspace_byte) return {pc_keys::kBackspace, {}};
  if (byte == 0x0D) return {pc_keys::kEnter, {}};
  if (byte == 0x0A) return {pc_keys::kEnter, {.ctrl = true}};
  if (byte == 0x09) return {pc_keys::kTab, {}};
  if (byte >= 0x20) {
    const TypedCharacter typed = TypingKeyOf(byte);
    return {typed.key, {.shift = typed.shifted}};
  }
  // A control character: the key that gives it with Ctrl (00h is Ctrl-2, 1Eh Ctrl-6).
  const uint8_t base = byte == 0x00   ? '2'
                       : byte == 0x1E ? '6'
                       : byte == 0x1F ? '-'
                       : byte >= 0x1B ? static_cast<uint8_t>(byte + 0x40)
                                      : static_cast<uint8_t>(byte + 0x60);
  return {TypingKeyOf(base).key, {.ctrl = true}};
}

}  // namespace

KeyPair KeyOfByte(uint8_t byte, uint8_t backspace_byte) {
  const auto [key, modifiers] = KeyTyping(byte, backspace_byte);
  return *PairOf(key, modifiers);
}

std::optional<KeyPair> KeyOfReport(uint32_t code, uint32_t modifier_parameter) {
  std::optional<Modifiers> modifiers = ModifiersOf(modifier_parameter);
  if (!modifiers) return std::nullopt;
  std::optional<PcKey> key;
  if (code == 0x09) {
    key = pc_keys::kTab;
  } else if (code == 0x0D) {
    key = pc_keys::kEnter;
  } else if (code == 0x1B) {
    key = pc_keys::kEsc;
  } else if (code == 0x7F || code == 0x08) {
    key = pc_keys::kBackspace;
  } else if (code >= 0x20 && code < 0x7F) {
    // A shifted character (tmux and xterm send 'A' with Shift and Ctrl) is its key with Shift.
    const TypedCharacter typed = TypingKeyOf(static_cast<uint8_t>(code));
    key = typed.key;
    modifiers->shift = modifiers->shift || typed.shifted;
  } else {
    key = KeypadKeyOf(code);
  }
  if (!key) return std::nullopt;
  return PairOf(*key, *modifiers);
}

KeyDecoder::KeyDecoder(const CapabilityLookup& lookup) {
  // The keypad first: entries of terminals that had no F5 to F10 name keypad keys so (vt100), yet
  // today's terminals send other bytes for F5 to F10 and these for the keypad.
  for (const FixedSequence& keypad : kKeypadSequences) sequences_.emplace(keypad.bytes, keypad.key);
  // Then terminfo: where a fallback uses the same bytes, the terminal's meaning wins.
  for (const TerminfoKey& entry : kTerminfoKeys) {
    const std::optional<std::string> bytes = lookup(entry.name);
    if (bytes && bytes->size() > 1 && (*bytes)[0] == kEsc) sequences_.emplace(*bytes, entry.key);
  }
  if (const std::optional<std::string> kbs = lookup("kbs"); kbs && kbs->size() == 1) {
    backspace_byte_ = static_cast<uint8_t>((*kbs)[0]);
  }
  for (const FixedSequence& fixed : kFixedSequences) sequences_.emplace(fixed.bytes, fixed.key);
}

void KeyDecoder::Feed(std::string_view bytes) {
  bytes_.append(bytes);
  Decode(false);
}

void KeyDecoder::Flush() { Decode(true); }

std::optional<KeyPair> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  const KeyPair key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::SetSignalCharacters(const std::vector<SignalCharacter>& characters) {
  signal_characters_ = characters;
}

std::optional<MouseReport> KeyDecoder::NextMouse() {
  if (mouse_reports_.empty()) return std::nullopt;
  const MouseReport report = mouse_reports_.front();
  mouse_reports_.pop_front();
  return report;
}

std::optional<int> KeyDecoder::NextSignal() {
  if (signals_.empty()) return std::nullopt;
  const int signal = signals_.front();
  signals_.pop_front();
  return signal;
}

void KeyDecoder::Decode(bool flushing) {
  while (!bytes_.empty()) {
    const auto lead = static_cast<uint8_t>(bytes_[0]);
    if (lead == kEsc) {
      if (!DecodeEscape(flushing)) return;
    } else if (lead >= 0x80) {
      if (!DecodeUtf8(flushing)) return;
    } else {
      keys_.push_back(KeyOfByte(lead, backspace_byte_));
      bytes_.erase(0, 1);
    }
  }
}

bool KeyDecoder::IsProperPrefix(std::string_view bytes) const {
  const auto next = sequences_.upper_bound(bytes);
  return next != sequences_.end() && next->first.starts_with(bytes);
}

bool KeyDecoder::DecodeEscape(bool flushing) {
  // The longest known sequence at the front, unless more bytes could still make a longer one.
  if (!flushing && IsProperPrefix(bytes_)) return false;
  for (size_t length = std::min<size_t>(bytes_.size(), 16); length > 1; --length) {
    const auto found = sequences_.find(std::string_view(bytes_).substr(0, length));
    if (found != sequences_.end()) {
      keys_.push_back(found->second);
      bytes_.erase(0, length);
      return true;
    }
  }
  if (bytes_.size() == 1) {
    if (!flushing) return false;
    keys_.push_back({0x01, 0x1B});
    bytes_.clear();
    return true;
  }
  const auto second = static_cast<uint8_t>(bytes_[1]);
  if (bytes_.starts_with("\x1b[M")) {  // the old mouse report: three bytes of any value follow
    if (bytes_.size() < 6 && !flushing) return false;
    if (bytes_.size() >= 6) {
      if (const auto report = mouse_.Legacy(std::string_view(bytes_).substr(3, 3))) {
        mouse_reports_.push_back(*report);
      }
    }
    bytes_.erase(0, 6);
    return true;
  }
  if (second == '[' && bytes_.size() > 2) {
    if (DecodeControlSequence(flushing)) return true;
    if (!flushing) return false;
  }
  if (second == 'P' && (bytes_.size() == 2 || bytes_[2] == '>')) {
    if (DecodeDeviceString(flushing)) return true;
    if (!flushing) return false;
  }
  if (second == 'O' && bytes_.size() > 2) {
    bytes_.erase(0, 3);
    return true;
  }
  // Esc and a key's byte is that key with Alt, as terminals and tmux send Alt; Alt wins over
  // the Ctrl of a control character, as in the BIOS (Esc ^A is Alt-A).
  if (second != kEsc && second <= 0x7F) {
    keys_.push_back(*PairOf(KeyTyping(second, backspace_byte_).first, {.alt = true}));
    bytes_.erase(0, 2);
    return true;
  }
  keys_.push_back({0x01, 0x1B});  // Esc, then whatever follows on its own
  bytes_.erase(0, 1);
  return true;
}

bool KeyDecoder::DecodeControlSequence(bool flushing) {
  // Parameters and intermediates (20h to 3Fh) up to a final byte (40h to 7Eh).
  size_t end = 2;
  while (end < bytes_.size() && end < 2 + kMaxControlSequence) {
    const auto byte = static_cast<uint8_t>(bytes_[end]);
    if (byte >= 0x40 && byte <= 0x7E) {
      TakeControlSequence(std::string_view(bytes_).substr(2, end - 2), bytes_[end]);
      bytes_.erase(0, end + 1);
      return true;
    }
    if (byte < 0x20 || byte > 0x3F) {
      bytes_.erase(0, end);  // broken off by a byte no sequence holds: dropped up to it
      return true;
    }
    ++end;
  }
  if (end == 2 + kMaxControlSequence) {
    bytes_.erase(0, end);
    return true;
  }
  // A mouse report cut short for good is dropped: none of it is typed.
  if (flushing && bytes_[2] == '<') {
    bytes_.erase(0, end);
    return true;
  }
  return false;
}

void KeyDecoder::TakeControlSequence(std::string_view parameters, char final) {
  // Answers carry a private marker first; no key does.
  if (!parameters.empty() && parameters[0] >= 0x3C) {
    if (parameters[0] == '<') {
      if (const auto report = mouse_.Sgr(parameters.substr(1), final)) {
        mouse_reports_.push_back(*report);
      }
      return;
    }
    const std::optional<std::vector<std::vector<uint32_t>>> fields = FieldsOf(parameters.substr(1));
    if (parameters[0] != '?' || !fields) return;
    if (final == 'u' && fields->size() == 1 && (*fields)[0].size() == 1 && (*fields)[0][0] < 32) {
      answers_.kitty_flags = (*fields)[0][0];
    } else if (final == 'c') {
      answers_.device_attributes = true;
    }
    return;
  }
  const std::optional<std::vector<std::vector<uint32_t>>> fields = FieldsOf(parameters);
  if (!fields) return;  // intermediates, markers inside or absurd numbers: nothing a key sends
  // A release (event type 3 after the modifiers) is no key stroke; press and repeat are.
  const std::vector<uint32_t> modifier_field =
      fields->size() > 1 ? (*fields)[1] : std::vector<uint32_t>{1};
  if (modifier_field.size() > 1 && modifier_field[1] != 1 && modifier_field[1] != 2) return;
  const uint32_t modifiers = std::max<uint32_t>(modifier_field[0], 1);
  std::optional<KeyPair> key;
  bool report = false;  // a report of a character key: what the line discipline would have seen
  if (final == 'u') {
    key = KeyOfReport(Field(*fields, 0, 0), modifiers);
    report = true;
  } else if (final == '~' && Field(*fields, 0, 0) == 27 && fields->size() == 3) {
    key = KeyOfReport(Field(*fields, 2, 0), modifiers);  // modifyOtherKeys
    report = true;
  } else if (std::optional<Modifiers> held = ModifiersOf(modifiers)) {
    std::optional<PcKey> named;
    if (final == 'Z') {
      named = pc_keys::kTab;
      held->shift = true;
    } else if (final == '~') {
      named = KeyOfNumber(Field(*fields, 0, 0));
    } else if (Field(*fields, 0, 1) <= 1) {
      named = KeyOfFinal(final);
    }
    if (named) key = PairOf(*named, *held);
  }
  if (!key) return;
  if (report && key->character != 0) {
    for (const SignalCharacter& signal : signal_characters_) {
      if (signal.character != 0 && signal.character == key->character && key->character < 0x20) {
        signals_.push_back(signal.signal);
        return;
      }
    }
  }
  keys_.push_back(*key);
}

bool KeyDecoder::DecodeDeviceString(bool flushing) {
  // Esc P > | text Esc \: the name and version the terminal gave.
  if (bytes_.size() < 3) return false;
  const size_t end = std::string_view(bytes_).substr(0, 3 + kMaxDeviceString).find("\x1b\\", 3);
  if (end == std::string_view::npos) {
    if (bytes_.size() >= 3 + kMaxDeviceString) {
      bytes_.erase(0, 3 + kMaxDeviceString);
      return true;
    }
    if (!flushing) return false;
    bytes_.clear();  // cut short for good: nothing in it is a key
    return true;
  }
  const std::string_view text = std::string_view(bytes_).substr(3, end - 3);
  if (text.starts_with('|') &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    answers_.version = text.substr(1);
  }
  bytes_.erase(0, end + 2);
  return true;
}

bool KeyDecoder::DecodeUtf8(bool flushing) {
  const auto lead = static_cast<uint8_t>(bytes_[0]);
  const size_t length = Utf8Length(lead);
  if (length == 0) {
    bytes_.erase(0, 1);
    return true;
  }
  size_t have = 1;
  char32_t code_point = lead & (0x7F >> length);
  while (have < length && have < bytes_.size()) {
    const auto next = static_cast<uint8_t>(bytes_[have]);
    if ((next & 0xC0) != 0x80) break;
    code_point = (code_point << 6) | (next & 0x3F);
    ++have;
  }
  if (have < length) {
    if (have == bytes_.size() && !flushing) return false;
    bytes_.erase(0, have);  // broken: drop it
    return true;
  }
  bytes_.erase(0, length);
  if (const std::optional<uint8_t> byte = Cp437FromUnicode(code_point)) keys_.push_back({0, *byte});
  return true;
}

}  // namespace zentrel::terminal::detail
