#include <zentrel/vpc/keyboard.h>

namespace zentrel::vpc {

std::optional<KeyPair> ScriptedKeys::NextKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyPair key = keys_.front();
  keys_.pop_front();
  return key;
}

KeySource::Look ScriptedKeys::LookForKey() {
  const std::optional<KeyPair> key = NextKey();
  return {key, !key};
}

bool Keyboard::KeyWaiting() {
  if (!fifo_.empty()) return true;
  const KeySource::Look look =
      source_ != nullptr ? source_->LookForKey() : KeySource::Look{{}, true};
  if (look.key) {
    fifo_.push_back(*look.key);
    return true;
  }
  if (look.ended) throw EndOfInput();
  return false;
}

KeyPair Keyboard::Wait() {
  if (fifo_.empty()) {
    std::optional<KeyPair> key = source_ != nullptr ? source_->NextKey() : std::nullopt;
    if (!key) throw EndOfInput();
    return *key;
  }
  const KeyPair key = fifo_.front();
  fifo_.pop_front();
  ++read_;
  while (!after_keys_.empty() && after_keys_.front().first <= read_) {
    const std::function<void()> action = std::move(after_keys_.front().second);
    after_keys_.pop_front();
    action();
  }
  return key;
}

void Keyboard::AfterWaitingKeys(std::function<void()> action) {
  if (fifo_.empty()) {
    action();
  } else {
    after_keys_.emplace_back(read_ + fifo_.size(), std::move(action));
  }
}

}  // namespace zentrel::vpc
