// The keyboard: a FIFO of BIOS key pairs, refilled from a pluggable source when it runs dry.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <deque>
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
  size_t left() const { return keys_.size(); }

 private:
  std::deque<KeyPair> keys_;
};

class Keyboard {
 public:
  void set_source(KeySource* source) { source_ = source; }
  void Push(KeyPair key) { fifo_.push_back(key); }
  bool empty() const { return fifo_.empty(); }
  // Interrupt 16h function 00h. Throws EndOfInput when the FIFO is empty and the source has ended.
  KeyPair Wait();

 private:
  std::deque<KeyPair> fifo_;
  KeySource* source_ = nullptr;
};

}  // namespace zentrel::vpc
