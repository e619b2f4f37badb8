/*
 * Gives the program its keys, first those waiting in fifo_, then those of the source. Actions can
 * be lined up behind the waiting keys and run once these are read or flushed.
 */
#include <zentrel/vpc/keyboard.h>

#include <cstdlib>

namespace zentrel::vpc {

std::optional<KeyPair> ScriptedKeys::NextKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyPair key = keys_.front();
  keys_.pop_front();
  return key;
}

KeySource::Polled ScriptedKeys::Poll(std::chrono::milliseconds /*patience*/) {
  const std::optional<KeyPair> key = NextKey();
  return {key, !key};
}

// Does not return: it throws EndOfInput until kAbandonAfter has passed since input first ran out,
// then exits the process. Wait relies on this when it dereferences its key.
void Keyboard::Ended() {
  const auto now = std::chrono::steady_clock::now();
  if (!ended_since_) ended_since_ = now;
  if (now - *ended_since_ >= kAbandonAfter) {
    if (on_abandoned_) on_abandoned_();
    std::exit(0);
  }
  throw EndOfInput();
}

bool Keyboard::KeyWaiting(std::chrono::milliseconds patience) {
  if (before_poll_) before_poll_();
  if (!fifo_.empty()) return true;
  const KeySource::Polled polled =
      source_ != nullptr ? source_->Poll(patience) : KeySource::Polled{{}, true};
  if (polled.key) {
    // The polled key stays queued for a later Wait to read.
    fifo_.push_back(*polled.key);
    ended_since_.reset();
    return true;
  }
  if (polled.ended) Ended();
  return false;
}

KeyPair Keyboard::Wait() {
  if (before_poll_) before_poll_();
  if (fifo_.empty()) {
    std::optional<KeyPair> key = source_ != nullptr ? source_->NextKey() : std::nullopt;
    if (!key) Ended();
    ended_since_.reset();
    return *key;
  }
  const KeyPair key = fifo_.front();
  fifo_.pop_front();
  ++read_;
  RunActionsDue();
  return key;
}

void Keyboard::Flush() {
  read_ += fifo_.size();
  fifo_.clear();
  RunActionsDue();
}

void Keyboard::RunActionsDue() {
  while (!after_keys_.empty() && after_keys_.front().first <= read_) {
    const std::function<void()> action = std::move(after_keys_.front().second);
    // Removed before it runs, so an action that itself reads keys cannot start it twice.
    after_keys_.pop_front();
    action();
  }
}

void Keyboard::AfterWaitingKeys(std::function<void()> action) {
  if (fifo_.empty()) {
    action();
  } else {
    // With 5 keys read and 2 waiting, the action is due at 7, after the second.
    after_keys_.emplace_back(read_ + fifo_.size(), std::move(action));
  }
}

}  // namespace zentrel::vpc
