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
//
// The decoder cuts the bytes into forms and waits where a form may go on; what key each form
// stands for is key_forms.h's.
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

#include "key_forms.h"
#include "keyboard_protocol.h"
#include "mouse_report.h"

namespace zentrel::terminal::detail {

using zentrel::KeyPair;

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
  // so an Esc before a keypad key's bytes, or before another Esc, is Alt with that key (tmux's
  // Alt-Esc and Alt with the keypad), and what stands alone is whole at once.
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
  // Esc before `key`, the rest of bytes_: Alt with a keypad key's whole sequence, or Alt-Esc
  // where `key` is Esc alone; false where it is neither.
  bool TakeAltPrefix(std::string_view key);
  // The control sequence (Esc [) at the start of bytes_: a key, an answer, a mouse report or
  // nothing; false to wait for more.
  bool DecodeControlSequence(bool flushing);
  // A device control string (Esc P >), the version answer; false to wait for more.
  bool DecodeDeviceString(bool flushing);
  // A whole control sequence: a mouse report, one of the kinds of report below, or nothing.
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
  MouseReportReader mouse_;
  std::deque<MouseReport> mouse_reports_;
};

}  // namespace zentrel::terminal::detail
