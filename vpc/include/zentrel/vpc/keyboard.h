// The keyboard: a FIFO of BIOS key pairs, refilled from a pluggable source when it runs dry.
#pragma once

#include <zentrel/screenlib/pc_services.h>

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

  // What a look at the keys finds: a key pressed by now, none, or the end of input for good.
  struct Look {
    std::optional<KeyPair> key;
    bool ended = false;
  };
  // Looks without blocking (it may rest briefly when there is none). A source that cannot look
  // without blocking finds none.
  virtual Look LookForKey() { return {}; }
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
  Look LookForKey() override;
  size_t left() const { return keys_.size(); }

 private:
  std::deque<KeyPair> keys_;
};

class Keyboard {
 public:
  void set_source(KeySource* source) { source_ = source; }
  void Push(KeyPair key) { fifo_.push_back(key); }
  // Runs `action` once every key waiting now has been read (at once when none waits), as a
  // change the user made after typing them.
  void AfterWaitingKeys(std::function<void()> action);
  bool empty() const { return fifo_.empty(); }
  // Interrupt 16h function 00h. Throws EndOfInput when the FIFO is empty and the source has ended.
  KeyPair Wait();
  // Function 01h: whether a key waits, a key the source has by now joining the FIFO. Throws
  // EndOfInput when the FIFO is empty and the source has ended.
  bool KeyWaiting();

 private:
  std::deque<KeyPair> fifo_;
  KeySource* source_ = nullptr;
  // Actions behind keys: each with the count of keys read (`read_`) at which it runs.
  std::deque<std::pair<uint64_t, std::function<void()>>> after_keys_;
  uint64_t read_ = 0;
};

}  // namespace zentrel::vpc
