// The PC keyboard as its BIOS reports it (interrupt 16h, US layout): each key's pair alone, with
// Shift, with Ctrl and with Alt. Where the enhanced keyboard added a code for a combination the
// first keyboards lacked (Ctrl-Up, Alt-Enter, F11), that code is given; where the BIOS reports
// nothing at all (Ctrl-1, Alt with a keypad digit, which composes a character), there is no pair.
//
// The one place that knows scan codes: every way a terminal reports a key names the key here and
// the modifiers it was pressed with.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <cstdint>
#include <optional>

namespace zentrel::vpc {

using zentrel::KeyPair;

// Every key of the keyboard that a terminal can report.
enum class Key : uint8_t {
  kEsc,
  kBackspace,
  kTab,
  kEnter,
  // The editing keys of their own (the grey keys): Shift leaves them as they are.
  kInsert,
  kDelete,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kUp,
  kDown,
  kLeft,
  kRight,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  // The keypad with Num Lock on: its digits and point, and the keys Num Lock leaves alone.
  kPad0,
  kPad1,
  kPad2,
  kPad3,
  kPad4,
  kPad5,
  kPad6,
  kPad7,
  kPad8,
  kPad9,
  kPadPoint,
  kPadSlash,
  kPadStar,
  kPadMinus,
  kPadPlus,
  kPadEnter,
  // The keys that type a character, Space and then in scan code order (TypingKeyOf).
  kSpace,
  kDigit1,
  kDigit2,
  kDigit3,
  kDigit4,
  kDigit5,
  kDigit6,
  kDigit7,
  kDigit8,
  kDigit9,
  kDigit0,
  kMinus,
  kEquals,
  kQ,
  kW,
  kE,
  kR,
  kT,
  kY,
  kU,
  kI,
  kO,
  kP,
  kLeftBracket,
  kRightBracket,
  kA,
  kS,
  kD,
  kF,
  kG,
  kH,
  kJ,
  kK,
  kL,
  kSemicolon,
  kQuote,
  kBackquote,
  kBackslash,
  kZ,
  kX,
  kC,
  kV,
  kB,
  kN,
  kM,
  kComma,
  kPeriod,
  kSlash,
};

// A key on the PC's keypad; a terminal's keypad = and , are main keyboard keys here.
constexpr bool IsKeypadKey(Key key) { return key >= Key::kPad0 && key <= Key::kPadEnter; }

// The modifiers held with a key. Alt wins over Ctrl and Ctrl over Shift, as in the BIOS. With
// Num Lock off a keypad key is its editing key, and Shift turns it back into the digit.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock_off = false;  // keypad keys only
};

// In member order (shift, ctrl, alt, num_lock_off): C++17 has no designated initializers.
inline constexpr Modifiers kShift = {true, false, false, false};
inline constexpr Modifiers kCtrl = {false, true, false, false};
inline constexpr Modifiers kAlt = {false, false, true, false};
inline constexpr Modifiers kNumLockOff = {false, false, false, true};

// Both sets held at once.
constexpr Modifiers operator|(Modifiers a, Modifiers b) {
  return {a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt, a.num_lock_off || b.num_lock_off};
}

// A key pressed with modifiers: what every kind of key report a terminal sends comes to.
struct KeyStroke {
  Key key;
  Modifiers modifiers = {};
};

// The BIOS pair of `stroke`; nothing where the BIOS reports none.
std::optional<KeyPair> PairOf(KeyStroke stroke);

// The typing key that gives the printable ASCII character `c`, with Shift where it takes it.
// Pre: c is 20h to 7Eh.
KeyStroke TypingKeyOf(uint8_t c);

}  // namespace zentrel::vpc
