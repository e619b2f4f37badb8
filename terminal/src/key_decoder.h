// Turns the bytes a terminal sends for keys into the PC's BIOS key pairs (scan code, character)
// with US layout scan codes. Sequences come from terminfo, with the common xterm, VT and Linux
// console forms behind them, so an incomplete terminfo entry still gives the keys. The reports of
// modified keys that the kitty keyboard protocol and xterm's modifyOtherKeys send (CSI code;
// modifiers u, CSI 27;modifiers;code ~) give every combination the PC keyboard has; they are
// read whichever protocol the terminal was asked for, or none.
//
// Clashes a terminal without those reports cannot tell apart: DEL is Backspace everywhere, and
// Ctrl-H is Backspace too where terminfo says Backspace sends it; Ctrl-Backspace comes only from
// the modified-key sequences that mean nothing else. Ctrl-J is taken as Ctrl-Enter (the terminal
// sends it for Ctrl-Enter, not for Enter), Ctrl-[ is Esc, Ctrl-I is Tab and Ctrl-M is Enter.
//
// The terminal's answers to the queries at start (kitty keyboard flags, its name and version,
// device attributes) come in among the keys, in time or late: they are taken out and noted,
// never typed.
//
// Every form names a key of the PC keyboard and the modifiers held with it (pc_keyboard.h), which
// alone knows the pairs they give.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard_protocol.h"
#include "pc_keyboard.h"

namespace zentrel::terminal::detail {

using zentrel::KeyPair;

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

// Asks terminfo for a string capability; nothing when the terminal lacks it.
using CapabilityLookup = std::function<std::optional<std::string>(const char* name)>;

// A character that the terminal's line discipline turns into a signal (Ctrl-C, Ctrl-\, Ctrl-Z):
// a key report of it raises that signal, as the character itself would have.
struct SignalCharacter {
  uint8_t character;
  int signal;
};

class KeyDecoder {
 public:
  // Pre: `lookup` answers for the terminal the bytes come from (tests pass a table).
  explicit KeyDecoder(const CapabilityLookup& lookup);

  // The protocol the terminal was switched to. With modifyOtherKeys every key comes in one write,
  // so an Esc before a key's own bytes is Alt with that key, as tmux sends Alt-Esc and Alt with
  // the keypad's keys, and what stands alone is whole at once.
  void UseProtocol(KeyProtocol protocol) { protocol_ = protocol; }

  // Takes bytes as read; a sequence may be split across calls.
  void Feed(std::string_view bytes);
  // The next whole key, or nothing while none is complete.
  std::optional<KeyPair> Next();
  // Bytes are waiting that may start a longer sequence: wait a little for more, then Flush.
  bool Pending() const { return !bytes_.empty(); }
  // What waits is a whole key that the protocol sends alone (Esc, Alt-Esc): flush it at once.
  bool PendingIsWhole() const;
  // No more came in time: the waiting bytes count as typed (a lone Esc is Esc, Esc and a letter
  // is Alt and the letter).
  void Flush();

  // The signal characters of the terminal's modes; a character of 0 is none.
  void SetSignalCharacters(const std::vector<SignalCharacter>& characters);
  // The next signal that a key report stands for, or nothing.
  std::optional<int> NextSignal();
  const TerminalAnswers& answers() const { return answers_; }

 private:
  void Decode(bool flushing);
  // Decodes the sequence at the start of bytes_ that begins with Esc; false to wait for more.
  bool DecodeEscape(bool flushing);
  // Esc before `key`, the rest of bytes_: Alt with a key's whole sequence, or Alt-Esc where `key`
  // is Esc alone; false where it is neither.
  bool TakeAltPrefix(std::string_view key);
  // The control sequence (Esc [) at the start of bytes_: a key, an answer or nothing; false to
  // wait for more.
  bool DecodeControlSequence();
  // A device control string (Esc P >), the version answer; false to wait for more.
  bool DecodeDeviceString(bool flushing);
  // A whole control sequence: one of the kinds of report below, or nothing.
  void TakeControlSequence(std::string_view parameters, char final);
  // An answer to the queries at start: `marker` the private marker that begins it.
  void TakeAnswer(char marker, std::string_view parameters, char final);
  // A key: a key report, or a key of the xterm forms with modifiers.
  void TakeKey(std::string_view parameters, char final);
  // Decodes one UTF-8 character; false to wait for more.
  bool DecodeUtf8(bool flushing);
  using Sequences = std::map<std::string, KeyStroke, std::less<>>;
  bool IsProperPrefix(std::string_view bytes) const;
  // The longest known sequence at the start of `bytes`, or the end of the map.
  Sequences::const_iterator SequenceAt(std::string_view bytes) const;
  // Queues the pair of `stroke`, where the PC has one.
  void Take(KeyStroke stroke);

  Sequences sequences_;
  uint8_t backspace_byte_ = 0x7F;
  KeyProtocol protocol_ = KeyProtocol::kLegacy;
  std::vector<SignalCharacter> signal_characters_;
  std::string bytes_;
  std::deque<KeyPair> keys_;
  std::deque<int> signals_;
  TerminalAnswers answers_;
};

// The BIOS pair of a single byte typed (printable ASCII, a control character).
// Pre: byte < 80h and byte is not Esc.
KeyPair KeyOfByte(uint8_t byte, uint8_t backspace_byte);

// The key of a report in the kitty or modifyOtherKeys form: `code` a Unicode character or one of
// the kitty protocol's key numbers, `modifiers` the report's parameter (1 + Shift 1, Alt 2,
// Ctrl 4, Super 8, Hyper 16, Meta 32, the locks above). Nothing where the PC has no such key.
std::optional<KeyPair> KeyOfReport(uint32_t code, uint32_t modifiers);

}  // namespace zentrel::terminal::detail
