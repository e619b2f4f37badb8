#include <zentrel/vpc/keyboard.h>

namespace zentrel::vpc {

std::optional<KeyPair> ScriptedKeys::NextKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyPair key = keys_.front();
  keys_.pop_front();
  return key;
}

KeyPair Keyboard::Wait() {
  if (fifo_.empty()) {
    std::optional<KeyPair> key = source_ != nullptr ? source_->NextKey() : std::nullopt;
    if (!key) throw EndOfInput();
    return *key;
  }
  const KeyPair key = fifo_.front();
  fifo_.pop_front();
  return key;
}

}  // namespace zentrel::vpc
