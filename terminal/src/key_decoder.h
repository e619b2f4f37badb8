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
// Mouse reports are taken out and kept apart (NextMouse), never typed; a garbled or cut one is
// dropped.
//
// The terminal's answers to the queries at start (kitty keyboard flags, its name and version,
// device attributes) come in among the keys, in time or late: they are taken out and noted,
// never typed.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mouse_report.h"

namespace zentrel::terminal::detail {

using zentrel::KeyPair;

// A terminfo key capability and the BIOS pair of that key.
struct TerminfoKey {
  const char* name;
  KeyPair key;
};

// F-keys above 12 follow xterm's numbering: F13-F24 shifted, F25-F36 with Ctrl, F49-F60 with Alt.
inline constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", {0x48, 0}}, {"kcud1", {0x50, 0}}, {"kcub1", {0x4B, 0}}, {"kcuf1", {0x4D, 0}},
    {"khome", {0x47, 0}}, {"kend", {0x4F, 0}},  {"kpp", {0x49, 0}},   {"knp", {0x51, 0}},
    {"kich1", {0x52, 0}}, {"kdch1", {0x53, 0}}, {"kcbt", {0x0F, 0}},  {"kent", {0x1C, 0x0D}},
    {"kf1", {0x3B, 0}},   {"kf2", {0x3C, 0}},   {"kf3", {0x3D, 0}},   {"kf4", {0x3E, 0}},
    {"kf5", {0x3F, 0}},   {"kf6", {0x40, 0}},   {"kf7", {0x41, 0}},   {"kf8", {0x42, 0}},
    {"kf9", {0x43, 0}},   {"kf10", {0x44, 0}},  {"kf11", {0x85, 0}},  {"kf12", {0x86, 0}},
    {"kf13", {0x54, 0}},  {"kf14", {0x55, 0}},  {"kf15", {0x56, 0}},  {"kf16", {0x57, 0}},
    {"kf17", {0x58, 0}},  {"kf18", {0x59, 0}},  {"kf19", {0x5A, 0}},  {"kf20", {0x5B, 0}},
    {"kf21", {0x5C, 0}},  {"kf22", {0x5D, 0}},  {"kf25", {0x5E, 0}},  {"kf26", {0x5F, 0}},
    {"kf27", {0x60, 0}},  {"kf28", {0x61, 0}},  {"kf29", {0x62, 0}},  {"kf30", {0x63, 0}},
    {"kf31", {0x64, 0}},  {"kf32", {0x65, 0}},  {"kf33", {0x66, 0}},  {"kf34", {0x67, 0}},
    {"kf49", {0x68, 0}},  {"kf50", {0x69, 0}},  {"kf51", {0x6A, 0}},  {"kf52", {0x6B, 0}},
    {"kf53", {0x6C, 0}},  {"kf54", {0x6D, 0}},  {"kf55", {0x6E, 0}},  {"kf56", {0x6F, 0}},
    {"kf57", {0x70, 0}},  {"kf58", {0x71, 0}},  {"kLFT5", {0x73, 0}}, {"kRIT5", {0x74, 0}},
    {"kUP5", {0x8D, 0}},  {"kDN5", {0x91, 0}},  {"kHOM5", {0x77, 0}}, {"kEND5", {0x75, 0}},
    {"kPRV5", {0x84, 0}}, {"kNXT5", {0x76, 0}}, {"kIC5", {0x92, 0}},  {"kDC5", {0x93, 0}},
    {"kLFT3", {0x9B, 0}}, {"kRIT3", {0x9D, 0}}, {"kUP3", {0x98, 0}},  {"kDN3", {0xA0, 0}},
    {"kHOM3", {0x97, 0}}, {"kEND3", {0x9F, 0}}, {"kPRV3", {0x99, 0}}, {"kNXT3", {0xA1, 0}},
    {"kLFT", {0x4B, 0}},  {"kRIT", {0x4D, 0}},  {"kri", {0x48, 0}},   {"kind", {0x50, 0}},
};

// Asks terminfo for a string capability; nothing when the terminal lacks it.
using CapabilityLookup = std::function<std::optional<std::string>(const char* name)>;

// What the terminal answered to the queries at start.
struct TerminalAnswers {
  std::optional<unsigned> kitty_flags;  // CSI ? flags u: it speaks the kitty keyboard protocol
  std::string version;                  // DCS > | name and version ST (XTVERSION)
  bool device_attributes = false;       // CSI ? ... c, which every terminal sends last
};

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

  // Takes bytes as read; a sequence may be split across calls.
  void Feed(std::string_view bytes);
  // The next whole key, or nothing while none is complete.
  std::optional<KeyPair> Next();
  // Bytes are waiting that may start a longer sequence: wait a little for more, then Flush.
  bool Pending() const { return !bytes_.empty(); }
  // What waits is an Esc alone.
  bool PendingEscOnly() const { return bytes_ == "\x1b"; }
  // No more came in time: the waiting bytes count as typed (a lone Esc is Esc, Esc and a letter
  // is Alt and the letter).
  void Flush();

  // The next mouse report, or nothing.
  std::optional<MouseReport> NextMouse();

  // The signal characters of the terminal's modes; a character of 0 is none.
  void SetSignalCharacters(const std::vector<SignalCharacter>& characters);
  // The next signal that a key report stands for, or nothing.
  std::optional<int> NextSignal();
  const TerminalAnswers& answers() const { return answers_; }

 private:
  void Decode(bool flushing);
  // Decodes the sequence at the start of bytes_ that begins with Esc; false to wait for more.
  bool DecodeEscape(bool flushing);
  // The control sequence (Esc [) at the start of bytes_: a key, an answer or nothing; false to
  // wait for more.
  bool DecodeControlSequence(bool flushing);
  // A device control string (Esc P >), the version answer; false to wait for more.
  bool DecodeDeviceString(bool flushing);
  void TakeControlSequence(std::string_view parameters, char final);
  // Decodes one UTF-8 character; false to wait for more.
  bool DecodeUtf8(bool flushing);
  bool IsProperPrefix(std::string_view bytes) const;

  std::map<std::string, KeyPair, std::less<>> sequences_;
  uint8_t backspace_byte_ = 0x7F;
  std::vector<SignalCharacter> signal_characters_;
  std::string bytes_;
  std::deque<KeyPair> keys_;
  std::deque<int> signals_;
  TerminalAnswers answers_;
  MouseReportReader mouse_;
  std::deque<MouseReport> mouse_reports_;
};

// The BIOS pair of a single byte typed (printable ASCII, a control character).
// Pre: byte < 80h and byte is not Esc.
KeyPair KeyOfByte(uint8_t byte, uint8_t backspace_byte);

// The key of a report in the kitty or modifyOtherKeys form: `code` a Unicode character or one of
// the kitty protocol's key numbers, `modifiers` the report's parameter (1 + Shift 1, Alt 2,
// Ctrl 4, Super 8, Hyper 16, Meta 32, the locks above). Nothing where the PC has no such key.
std::optional<KeyPair> KeyOfReport(uint32_t code, uint32_t modifiers);

}  // namespace zentrel::terminal::detail
