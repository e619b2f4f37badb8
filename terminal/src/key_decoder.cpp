#include "key_decoder.h"

#include <zentrel/screenlib/cp437.h>

#include <string>

namespace zentrel::terminal::detail {
namespace {

constexpr char kEsc = 0x1B;

// US layout scan codes of the printable ASCII characters, 20h to 7Eh.
constexpr std::array<uint8_t, 95> kAsciiScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

uint8_t ScanOf(uint8_t printable) { return kAsciiScan[printable - 0x20]; }

// Alt and a printable character: the key's scan code with character 0; the digit row has its
// own codes (Alt-1 is 7800h, Alt-= 8300h).
KeyPair AltKey(uint8_t printable) {
  if (printable >= '1' && printable <= '9')
    return {static_cast<uint8_t>(0x78 + printable - '1'), 0};
  if (printable == '0') return {0x81, 0};
  if (printable == '-') return {0x82, 0};
  if (printable == '=') return {0x83, 0};
  return {ScanOf(printable), 0};
}

// Keys whose xterm forms carry a modifier parameter: CSI 1;m<final> or CSI <number>;m~, with the
// BIOS scan codes plain, with Shift, with Ctrl and with Alt.
struct ModifiableKey {
  char final;  // the final letter, or '~' with `number`
  int number;
  std::array<uint8_t, 4> scans;
};
constexpr std::array<ModifiableKey, 22> kModifiableKeys = {{
    {'A', 1, {0x48, 0x48, 0x8D, 0x98}},  {'B', 1, {0x50, 0x50, 0x91, 0xA0}},
    {'C', 1, {0x4D, 0x4D, 0x74, 0x9D}},  {'D', 1, {0x4B, 0x4B, 0x73, 0x9B}},
    {'H', 1, {0x47, 0x47, 0x77, 0x97}},  {'F', 1, {0x4F, 0x4F, 0x75, 0x9F}},
    {'~', 1, {0x47, 0x47, 0x77, 0x97}},  {'~', 4, {0x4F, 0x4F, 0x75, 0x9F}},
    {'~', 2, {0x52, 0x52, 0x92, 0xA2}},  {'~', 3, {0x53, 0x53, 0x93, 0xA3}},
    {'~', 5, {0x49, 0x49, 0x84, 0x99}},  {'~', 6, {0x51, 0x51, 0x76, 0xA1}},
    {'P', 1, {0x3B, 0x54, 0x5E, 0x68}},  {'Q', 1, {0x3C, 0x55, 0x5F, 0x69}},
    {'R', 1, {0x3D, 0x56, 0x60, 0x6A}},  {'S', 1, {0x3E, 0x57, 0x61, 0x6B}},
    {'~', 15, {0x3F, 0x58, 0x62, 0x6C}}, {'~', 17, {0x40, 0x59, 0x63, 0x6D}},
    {'~', 18, {0x41, 0x5A, 0x64, 0x6E}}, {'~', 19, {0x42, 0x5B, 0x65, 0x6F}},
    {'~', 20, {0x43, 0x5C, 0x66, 0x70}}, {'~', 21, {0x44, 0x5D, 0x67, 0x71}},
}};

// Unmodified forms the table above does not produce.
struct FixedSequence {
  const char* bytes;
  KeyPair key;
};
constexpr std::array<FixedSequence, 30> kFixedSequences = {{
    {"\x1bOA", {0x48, 0}},         {"\x1bOB", {0x50, 0}},
    {"\x1bOC", {0x4D, 0}},         {"\x1bOD", {0x4B, 0}},
    {"\x1bOH", {0x47, 0}},         {"\x1bOF", {0x4F, 0}},
    {"\x1b[7~", {0x47, 0}},        {"\x1b[8~", {0x4F, 0}},
    {"\x1b[Z", {0x0F, 0}},         {"\x1bOM", {0x1C, 0x0D}},
    {"\x1bOP", {0x3B, 0}},         {"\x1bOQ", {0x3C, 0}},
    {"\x1bOR", {0x3D, 0}},         {"\x1bOS", {0x3E, 0}},
    {"\x1b[11~", {0x3B, 0}},       {"\x1b[12~", {0x3C, 0}},
    {"\x1b[13~", {0x3D, 0}},       {"\x1b[14~", {0x3E, 0}},
    {"\x1b[[A", {0x3B, 0}},        {"\x1b[[B", {0x3C, 0}},
    {"\x1b[[C", {0x3D, 0}},        {"\x1b[[D", {0x3E, 0}},
    {"\x1b[[E", {0x3F, 0}},        {"\x1b[23~", {0x85, 0}},
    {"\x1b[24~", {0x86, 0}},       {"\x1b[27;5;13~", {0x1C, 0x0A}},
    {"\x1b[13;5u", {0x1C, 0x0A}},  {"\x1b[27;5;127~", {0x0E, 0x7F}},
    {"\x1b[127;5u", {0x0E, 0x7F}}, {"\x1b[27;2;9~", {0x0F, 0}},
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

KeyPair KeyOfByte(uint8_t byte, uint8_t backspace_byte) {
  // Backspace sends DEL on nearly every terminal, whatever its entry says; ^H is Backspace only
  // where the entry says so, and Ctrl-H elsewhere.
  if (byte == 0x7F || byte == backspace_byte) return {0x0E, 0x08};
  switch (byte) {
    case 0x0D:
      return {0x1C, 0x0D};
    case 0x0A:
      return {0x1C, 0x0A};
    case 0x09:
      return {0x0F, 0x09};
    case 0x00:
      return {0x03, 0x00};  // Ctrl-@ (Ctrl-2)
    case 0x1C:
      return {0x2B, 0x1C};
    case 0x1D:
      return {0x1B, 0x1D};
    case 0x1E:
      return {0x07, 0x1E};
    case 0x1F:
      return {0x0C, 0x1F};
    default:
      break;
  }
  if (byte < 0x20) return {ScanOf(static_cast<uint8_t>('a' + byte - 1)), byte};  // Ctrl-letter
  return {ScanOf(byte), byte};
}

KeyDecoder::KeyDecoder(const CapabilityLookup& lookup) {
  // The keypad first: entries of terminals that had no F5 to F10 name keypad keys so (vt100), yet
  // today's terminals send other bytes for F5 to F10 and these for the keypad.
  for (const FixedSequence& keypad : kKeypadSequences) sequences_.emplace(keypad.bytes, keypad.key);
  // Then terminfo: where a fallback below uses the same bytes, the terminal's meaning wins.
  for (const TerminfoKey& entry : kTerminfoKeys) {
    const std::optional<std::string> bytes = lookup(entry.name);
    if (bytes && bytes->size() > 1 && (*bytes)[0] == kEsc) sequences_.emplace(*bytes, entry.key);
  }
  if (const std::optional<std::string> kbs = lookup("kbs"); kbs && kbs->size() == 1) {
    backspace_byte_ = static_cast<uint8_t>((*kbs)[0]);
  }
  for (const ModifiableKey& key : kModifiableKeys) {
    const std::string number = std::to_string(key.number);
    const std::string plain =
        key.final == '~' ? "\x1b[" + number + "~" : std::string("\x1b[") + key.final;
    sequences_.emplace(plain, KeyPair{key.scans[0], 0});
    constexpr std::array<std::pair<char, int>, 3> kModifiers = {{{'2', 1}, {'5', 2}, {'3', 3}}};
    for (const auto& [parameter, index] : kModifiers) {
      std::string form = "\x1b[" + number + ";" + parameter + key.final;
      sequences_.emplace(std::move(form), KeyPair{key.scans[index], 0});
    }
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
  // An unknown control sequence is dropped whole rather than typed as stray characters.
  if (second == '[' && bytes_.size() > 2) {
    size_t end = 2;
    while (end < bytes_.size() && (bytes_[end] < 0x40 || bytes_[end] > 0x7E)) ++end;
    if (end < bytes_.size()) {
      bytes_.erase(0, end + 1);
      return true;
    }
    if (!flushing) return false;
  }
  if (second == 'O' && bytes_.size() > 2) {
    bytes_.erase(0, 3);
    return true;
  }
  if (second >= 0x20 && second < 0x7F) {
    keys_.push_back(AltKey(second));
    bytes_.erase(0, 2);
    return true;
  }
  if (second == 0x7F || second == backspace_byte_) {
    keys_.push_back({0x0E, 0x00});  // Alt-Backspace
    bytes_.erase(0, 2);
    return true;
  }
  keys_.push_back({0x01, 0x1B});  // Esc, then whatever follows on its own
  bytes_.erase(0, 1);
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
