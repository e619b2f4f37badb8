// The keyboard: a FIFO of BIOS key pairs, refilled from a pluggable source when it runs dry.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace zentrel::vpc {

using zentrel::KeyPair;

// Where keys come from when the FIFO is empty: the terminal, or a test's script.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until the user presses a key; nothing once input has ended for good.
  virtual std::optional<KeyPair> NextKey() = 0;

  // What a poll of the keys finds: a key pressed by now, none, or the end of input for good.
  struct Polled {
    std::optional<KeyPair> key;
    bool ended = false;
  };
  // Polls without blocking, though it may rest briefly when there is none. `patience` is how
  // long the program goes on polling anyway: a source may rest that long instead, as long as a
  // key that comes ends the rest. A source that cannot poll without blocking finds none.
  virtual Polled Poll(std::chrono::milliseconds /*patience*/) { return {}; }
};

// Thrown by a key wait once input has ended for good (the terminal closed, a script ran out).
using zentrel::EndOfInput;

// A fixed list of keys, then the end of input.
class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::vector<KeyPair> keys) : keys_(keys.begin(), keys.end()) {}
  void Add(KeyPair key) { keys_.push_back(key); }
  std::optional<KeyPair> NextKey() override;
  // The next key at once; the end of input once the keys have run out.
  Polled Poll(std::chrono::milliseconds patience) override;
  size_t left() const { return keys_.size(); }

 private:
  std::deque<KeyPair> keys_;
};

class Keyboard {
 public:
  // A program that still asks for keys this long after it was first told that input had ended
  // never checks: it is abandoned, so that it cannot run on without its input.
  static constexpr std::chrono::milliseconds kAbandonAfter{500};

  // A new source starts a new input.
  void set_source(KeySource* source) {
    source_ = source;
    ended_since_.reset();
  }
  // Keys pushed start the input again.
  void Push(KeyPair key) {
    fifo_.push_back(key);
    ended_since_.reset();
  }
  // Drops the keys that wait in the FIFO; what was to happen behind them happens now.
  void Flush();
  // Runs `action` once every key waiting now has been read (at once when none waits), as a
  // change the user made after typing them.
  void AfterWaitingKeys(std::function<void()> action);
  bool empty() const { return fifo_.empty(); }
  // Interrupt 16h function 00h. Throws EndOfInput when the FIFO is empty and the source has ended.
  KeyPair Wait();
  // Function 01h: whether a key waits, a key the source has by now joining the FIFO. Throws
  // EndOfInput when the FIFO is empty and the source has ended. `patience` goes to the source.
  bool KeyWaiting(std::chrono::milliseconds patience = {});

  // Called at the start of every key wait and key poll, keys waiting or not; it may push keys.
  void set_before_poll(std::function<void()> hook) { before_poll_ = std::move(hook); }
  // Called, instead of throwing, when a program asks for keys kAbandonAfter after it was first
  // told that input had ended; it should not return. Without one the process exits with status
  // 0, the status of an ordinary end of input.
  void set_on_abandoned(std::function<void()> handler) { on_abandoned_ = std::move(handler); }

 private:
  // The end of input, told to the program: throws EndOfInput, or abandons a program that has
  // been told for too long.
  [[noreturn]] void Ended();
  // Runs the actions whose keys have all been read.
  void RunActionsDue();

  std::deque<KeyPair> fifo_;
  KeySource* source_ = nullptr;
  std::function<void()> before_poll_;
  std::function<void()> on_abandoned_;
  // When the program was first told, since its last key, that input had ended.
  std::optional<std::chrono::steady_clock::time_point> ended_since_;
  // Actions behind keys: each with the count of keys read (`read_`) at which it runs.
  std::deque<std::pair<uint64_t, std::function<void()>>> after_keys_;
  uint64_t read_ = 0;
};

}  // namespace zentrel::vpc
