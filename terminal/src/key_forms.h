// The forms in which terminals send keys, each naming a key of the PC keyboard and the modifiers
// held with it (pc_keyboard.h): terminfo's key capabilities and the common forms behind them,
// the xterm and VT control sequences, typed bytes, and the key reports of the kitty keyboard
// protocol and of xterm's modifyOtherKeys. Where one form ends and the next begins is the
// decoder's (key_decoder.h).
#pragma once

#include <zentrel/vpc/pc_keyboard.h>

#include <cstdint>
#include <optional>
#include <span>

namespace zentrel::terminal::detail {

// The PC keyboard's keys, as every form here names them.
using zentrel::vpc::IsKeypadKey;
using zentrel::vpc::kAlt;
using zentrel::vpc::kCtrl;
using zentrel::vpc::Key;
using zentrel::vpc::KeyStroke;
using zentrel::vpc::kNumLockOff;
using zentrel::vpc::kShift;
using zentrel::vpc::Modifiers;
using zentrel::vpc::PairOf;
using zentrel::vpc::TypingKeyOf;

// A terminfo key capability and the key it names.
struct TerminfoKey {
  const char* name;
  KeyStroke stroke;
};

// F-keys above 12 follow xterm's numbering: F13-F24 shifted, F25-F36 with Ctrl, F49-F60 with Alt.
inline constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", {Key::kUp}},
    {"kcud1", {Key::kDown}},
    {"kcub1", {Key::kLeft}},
    {"kcuf1", {Key::kRight}},
    {"khome", {Key::kHome}},
    {"kend", {Key::kEnd}},
    {"kpp", {Key::kPageUp}},
    {"knp", {Key::kPageDown}},
    {"kich1", {Key::kInsert}},
    {"kdch1", {Key::kDelete}},
    {"kcbt", {Key::kTab, kShift}},
    {"kent", {Key::kPadEnter}},
    {"kf1", {Key::kF1}},
    {"kf2", {Key::kF2}},
    {"kf3", {Key::kF3}},
    {"kf4", {Key::kF4}},
    {"kf5", {Key::kF5}},
    {"kf6", {Key::kF6}},
    {"kf7", {Key::kF7}},
    {"kf8", {Key::kF8}},
    {"kf9", {Key::kF9}},
    {"kf10", {Key::kF10}},
    {"kf11", {Key::kF11}},
    {"kf12", {Key::kF12}},
    {"kf13", {Key::kF1, kShift}},
    {"kf14", {Key::kF2, kShift}},
    {"kf15", {Key::kF3, kShift}},
    {"kf16", {Key::kF4, kShift}},
    {"kf17", {Key::kF5, kShift}},
    {"kf18", {Key::kF6, kShift}},
    {"kf19", {Key::kF7, kShift}},
    {"kf20", {Key::kF8, kShift}},
    {"kf21", {Key::kF9, kShift}},
    {"kf22", {Key::kF10, kShift}},
    {"kf25", {Key::kF1, kCtrl}},
    {"kf26", {Key::kF2, kCtrl}},
    {"kf27", {Key::kF3, kCtrl}},
    {"kf28", {Key::kF4, kCtrl}},
    {"kf29", {Key::kF5, kCtrl}},
    {"kf30", {Key::kF6, kCtrl}},
    {"kf31", {Key::kF7, kCtrl}},
    {"kf32", {Key::kF8, kCtrl}},
    {"kf33", {Key::kF9, kCtrl}},
    {"kf34", {Key::kF10, kCtrl}},
    {"kf49", {Key::kF1, kAlt}},
    {"kf50", {Key::kF2, kAlt}},
    {"kf51", {Key::kF3, kAlt}},
    {"kf52", {Key::kF4, kAlt}},
    {"kf53", {Key::kF5, kAlt}},
    {"kf54", {Key::kF6, kAlt}},
    {"kf55", {Key::kF7, kAlt}},
    {"kf56", {Key::kF8, kAlt}},
    {"kf57", {Key::kF9, kAlt}},
    {"kf58", {Key::kF10, kAlt}},
    {"kLFT5", {Key::kLeft, kCtrl}},
    {"kRIT5", {Key::kRight, kCtrl}},
    {"kUP5", {Key::kUp, kCtrl}},
    {"kDN5", {Key::kDown, kCtrl}},
    {"kHOM5", {Key::kHome, kCtrl}},
    {"kEND5", {Key::kEnd, kCtrl}},
    {"kPRV5", {Key::kPageUp, kCtrl}},
    {"kNXT5", {Key::kPageDown, kCtrl}},
    {"kIC5", {Key::kInsert, kCtrl}},
    {"kDC5", {Key::kDelete, kCtrl}},
    {"kLFT3", {Key::kLeft, kAlt}},
    {"kRIT3", {Key::kRight, kAlt}},
    {"kUP3", {Key::kUp, kAlt}},
    {"kDN3", {Key::kDown, kAlt}},
    {"kHOM3", {Key::kHome, kAlt}},
    {"kEND3", {Key::kEnd, kAlt}},
    {"kPRV3", {Key::kPageUp, kAlt}},
    {"kNXT3", {Key::kPageDown, kAlt}},
    {"kLFT", {Key::kLeft, kShift}},
    {"kRIT", {Key::kRight, kShift}},
    {"kri", {Key::kUp, kShift}},
    {"kind", {Key::kDown, kShift}},
};

// A form of fixed bytes and the key it stands for.
struct FixedSequence {
  const char* bytes;
  KeyStroke stroke;
};

// Forms that are no control sequence with parameters: SS3 (Esc O), the Linux console's F1 to F5
// and the back tab. Terminfo's meaning wins where it gives the same bytes.
std::span<const FixedSequence> FixedSequences();

// The keypad in application mode. Entries of terminals that had no F5 to F10 name keypad keys so
// (vt100), yet today's terminals send other bytes for F5 to F10 and these for the keypad: these
// win over terminfo.
std::span<const FixedSequence> KeypadSequences();

// The key of the xterm and VT forms CSI number;modifiers final (CSI 1;5D, CSI 15;2~, CSI Z),
// without the modifiers; nothing where the form names no key.
std::optional<KeyStroke> StrokeOfSequence(uint32_t number, char final);

// The modifier parameter of a report or sequence (1 + Shift 1, Alt 2, Ctrl 4, Super 8, Hyper 16,
// Meta 32, the locks above); nothing when it is out of range.
std::optional<Modifiers> ModifiersOf(uint32_t parameter);

// The key that types `byte` (printable ASCII, a control character), with the modifiers it takes.
// Pre: byte < 80h and byte is not Esc.
KeyStroke StrokeOfByte(uint8_t byte, uint8_t backspace_byte);

// The key of a report in the kitty or modifyOtherKeys form: `code` a Unicode character or one of
// the kitty protocol's key numbers, `modifiers` the report's parameter. Nothing where the PC has
// no such key.
std::optional<KeyPair> KeyOfReport(uint32_t code, uint32_t modifiers);

}  // namespace zentrel::terminal::detail
