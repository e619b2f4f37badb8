#include "key_forms.h"

#include <iterator>

namespace zentrel::terminal::detail {
namespace {

// The keys of the xterm forms CSI 1;m <final>.
struct FinalKey {
  char final;
  KeyStroke stroke;
};
constexpr FinalKey kFinals[] = {
    {'A', {Key::kUp}},
    {'B', {Key::kDown}},
    {'C', {Key::kRight}},
    {'D', {Key::kLeft}},
    {'E', {Key::kPad5, kNumLockOff}},  // the keypad's middle key: Begin
    {'F', {Key::kEnd}},
    {'H', {Key::kHome}},
    {'P', {Key::kF1}},
    {'Q', {Key::kF2}},
    {'R', {Key::kF3}},
    {'S', {Key::kF4}},
};

// The keys of the VT forms CSI <number>;m ~.
struct NumberKey {
  uint32_t number;
  Key key;
};
constexpr NumberKey kNumbers[] = {
    {1, Key::kHome},     {2, Key::kInsert}, {3, Key::kDelete}, {4, Key::kEnd},  {5, Key::kPageUp},
    {6, Key::kPageDown}, {7, Key::kHome},   {8, Key::kEnd},    {11, Key::kF1},  {12, Key::kF2},
    {13, Key::kF3},      {14, Key::kF4},    {15, Key::kF5},    {17, Key::kF6},  {18, Key::kF7},
    {19, Key::kF8},      {20, Key::kF9},    {21, Key::kF10},   {23, Key::kF11}, {24, Key::kF12},
};

// Control characters that are keys of their own, as typed and as key reports give them.
struct CodeKey {
  uint32_t code;
  Key key;
};
constexpr CodeKey kControlKeys[] = {
    {0x09, Key::kTab}, {0x0D, Key::kEnter}, {0x1B, Key::kEsc}, {0x7F, Key::kBackspace}};

// The keypad as the kitty protocol numbers it, from 57399: the digits and the point, the
// operators, Enter, equals and the separator (keys of the main keyboard on a PC), then the
// editing keys (the keypad's keys with Num Lock off).
constexpr uint32_t kFirstKeypadNumber = 57399;
constexpr KeyStroke kKittyKeypad[] = {
    {Key::kPad0},
    {Key::kPad1},
    {Key::kPad2},
    {Key::kPad3},
    {Key::kPad4},
    {Key::kPad5},
    {Key::kPad6},
    {Key::kPad7},
    {Key::kPad8},
    {Key::kPad9},
    {Key::kPadPoint},
    {Key::kPadSlash},
    {Key::kPadStar},
    {Key::kPadMinus},
    {Key::kPadPlus},
    {Key::kPadEnter},
    {Key::kEquals},
    {Key::kComma},
    {Key::kPad4, kNumLockOff},      // Left
    {Key::kPad6, kNumLockOff},      // Right
    {Key::kPad8, kNumLockOff},      // Up
    {Key::kPad2, kNumLockOff},      // Down
    {Key::kPad9, kNumLockOff},      // Page Up
    {Key::kPad3, kNumLockOff},      // Page Down
    {Key::kPad7, kNumLockOff},      // Home
    {Key::kPad1, kNumLockOff},      // End
    {Key::kPad0, kNumLockOff},      // Insert
    {Key::kPadPoint, kNumLockOff},  // Delete
    {Key::kPad5, kNumLockOff},      // Begin
};

// Ordered as their names say; see the header for what wins over what.
constexpr FixedSequence kFixedSequences[] = {
    {"\x1bOA", {Key::kUp}},          {"\x1bOB", {Key::kDown}},
    {"\x1bOC", {Key::kRight}},       {"\x1bOD", {Key::kLeft}},
    {"\x1bOH", {Key::kHome}},        {"\x1bOF", {Key::kEnd}},
    {"\x1bOM", {Key::kPadEnter}},    {"\x1bOP", {Key::kF1}},
    {"\x1bOQ", {Key::kF2}},          {"\x1bOR", {Key::kF3}},
    {"\x1bOS", {Key::kF4}},          {"\x1b[[A", {Key::kF1}},
    {"\x1b[[B", {Key::kF2}},         {"\x1b[[C", {Key::kF3}},
    {"\x1b[[D", {Key::kF4}},         {"\x1b[[E", {Key::kF5}},
    {"\x1b[Z", {Key::kTab, kShift}}, {"\x1bOE", {Key::kPad5, kNumLockOff}},
};

// The keypad's digits and operators as the PC's keypad gives them with Num Lock on. Keypad comma
// and equals have no PC key: the main keyboard's.
constexpr FixedSequence kKeypadSequences[] = {
    {"\x1bOp", {Key::kPad0}},    {"\x1bOq", {Key::kPad1}},     {"\x1bOr", {Key::kPad2}},
    {"\x1bOs", {Key::kPad3}},    {"\x1bOt", {Key::kPad4}},     {"\x1bOu", {Key::kPad5}},
    {"\x1bOv", {Key::kPad6}},    {"\x1bOw", {Key::kPad7}},     {"\x1bOx", {Key::kPad8}},
    {"\x1bOy", {Key::kPad9}},    {"\x1bOn", {Key::kPadPoint}}, {"\x1bOm", {Key::kPadMinus}},
    {"\x1bOk", {Key::kPadPlus}}, {"\x1bOj", {Key::kPadStar}},  {"\x1bOo", {Key::kPadSlash}},
    {"\x1bOl", {Key::kComma}},   {"\x1bOX", {Key::kEquals}},
};

std::optional<Key> ControlKeyOf(uint32_t code) {
  for (const CodeKey& entry : kControlKeys) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

}  // namespace

std::span<const FixedSequence> FixedSequences() { return kFixedSequences; }

std::span<const FixedSequence> KeypadSequences() { return kKeypadSequences; }

std::optional<KeyStroke> StrokeOfSequence(uint32_t number, char final) {
  if (final == 'Z') return KeyStroke{Key::kTab, kShift};  // the back tab, whatever its count
  if (final == '~') {
    for (const NumberKey& entry : kNumbers) {
      if (entry.number == number) return KeyStroke{entry.key};
    }
    return std::nullopt;
  }
  if (number > 1) return std::nullopt;
  for (const FinalKey& entry : kFinals) {
    if (entry.final == final) return entry.stroke;
  }
  return std::nullopt;
}

// Super, Hyper and Meta count as Alt, the PC's only other modifier; the lock states do not count.
std::optional<Modifiers> ModifiersOf(uint32_t parameter) {
  if (parameter < 1 || parameter > 256) return std::nullopt;
  const uint32_t bits = parameter - 1;
  return Modifiers{.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 0x3A) != 0};
}

KeyStroke StrokeOfByte(uint8_t byte, uint8_t backspace_byte) {
  // Backspace sends DEL on nearly every terminal, whatever its entry says; ^H is Backspace only
  // where the entry says so, and Ctrl-H elsewhere.
  if (byte == backspace_byte) return {Key::kBackspace};
  if (const std::optional<Key> key = ControlKeyOf(byte)) return {*key};
  if (byte == 0x0A) return {Key::kEnter, kCtrl};
  if (byte >= 0x20) return TypingKeyOf(byte);
  // A control character: the key that gives it with Ctrl (00h is Ctrl-2, 1Eh Ctrl-6).
  const uint8_t base = byte == 0x00   ? '2'
                       : byte == 0x1E ? '6'
                       : byte == 0x1F ? '-'
                       : byte >= 0x1B ? static_cast<uint8_t>(byte + 0x40)
                                      : static_cast<uint8_t>(byte + 0x60);
  return {TypingKeyOf(base).key, kCtrl};
}

std::optional<KeyPair> KeyOfReport(uint32_t code, uint32_t modifier_parameter) {
  const std::optional<Modifiers> modifiers = ModifiersOf(modifier_parameter);
  if (!modifiers) return std::nullopt;
  KeyStroke stroke;
  if (const std::optional<Key> key = code == 0x08 ? Key::kBackspace : ControlKeyOf(code)) {
    stroke = {*key};
  } else if (code >= 0x20 && code < 0x7F) {
    // A shifted character (tmux and xterm send 'A' with Shift and Ctrl) is its key with Shift.
    stroke = TypingKeyOf(static_cast<uint8_t>(code));
  } else if (code >= kFirstKeypadNumber && code - kFirstKeypadNumber < std::size(kKittyKeypad)) {
    stroke = kKittyKeypad[code - kFirstKeypadNumber];
  } else {
    return std::nullopt;
  }
  return PairOf({stroke.key, stroke.modifiers | *modifiers});
}

}  // namespace zentrel::terminal::detail
