// Keys from a real terminal: raw bytes read from its descriptor, decoded with the terminal's
// terminfo keys. The only file pair that asks terminfo about input.
#pragma once

#include <termios.h>

#include <chrono>

#include "key_decoder.h"
#include "keyboard_protocol.h"

namespace zentrel::terminal::detail {

// Looks capabilities up in the terminfo entry loaded (LoadCapabilities).
CapabilityLookup TerminfoLookup();

class TtyInput {
 public:
  // How long the rest of a sequence may take after its Esc before the Esc counts as typed alone.
  static constexpr int kEscapeWaitMs = 50;
  // How long the terminal has to answer the keyboard queries. Terminals answer at once; one that
  // answers nothing at all costs this once, and answers that come later are dropped unread.
  static constexpr int kAnswerWaitMs = 200;

  // How long a poll that finds no key rests before it returns, so that a program polling for
  // keys in a loop takes little of a core.
  static constexpr int kPollRestMs = 10;

  enum class Event { kKey, kMouse, kWake, kEnd, kNone };

  // Pre: `fd` is the terminal, open for reading and writing, and outlives this object. `modes`
  // are the program's: their signal characters, reported as keys by a key protocol, raise the
  // signals they stand for.
  TtyInput(int fd, const CapabilityLookup& lookup, const termios& modes);

  // Asks the terminal which keyboard protocol it speaks (kKeyboardQueries) and waits for the
  // answers; keys typed meanwhile are kept for Wait. Pre: the program's modes are set.
  KeyboardMode AskKeyboardMode();
  // The protocol the terminal was switched to: where every key comes in one write, a lone Esc
  // (or Alt-Esc) needs no pause.
  void UseProtocol(KeyProtocol protocol) { decoder_.UseProtocol(protocol); }

  // Blocks until a key is decoded (stored in `key`), `wake_fd` becomes readable, or input ends
  // for good (the terminal closed). With a limit, kNone after it.
  Event Wait(int wake_fd, KeyPair& key, int limit_ms = -1);
  // Blocks until `wake_fd` becomes readable or the terminal closes, reading no keys: what is
  // typed meanwhile waits in the terminal for the next Wait. With a limit, kNone after it.
  Event WaitWithoutKeys(int wake_fd, int limit_ms = -1);
  // Wait without the waiting: a key typed by now (stored in `key`), a wake-up, the end, or, after
  // resting at most kPollRestMs, none.
  Event Poll(int wake_fd, KeyPair& key);
  // The mouse report of the last kMouse; reports come before the keys read with them.
  const MouseReport& mouse() const { return mouse_; }
  // Reads what the terminal has sent by now, without waiting, and takes the next mouse report
  // into mouse(); false when there is none. Keys read stay for the next Wait or Poll.
  bool MouseNow();

 private:
  // Pending bytes after which nothing came within the escape wait are decoded as they stand.
  void FlushStale();
  // Reads what has come; false once the terminal has gone.
  bool ReadSome();
  int EscapeWaitMs() const;
  // Takes the next mouse report into mouse_; false when none waits.
  bool TookMouse();

  int fd_;
  KeyDecoder decoder_;
  MouseReport mouse_{};
  std::chrono::steady_clock::time_point last_read_{};  // when bytes last came
};

}  // namespace zentrel::terminal::detail
