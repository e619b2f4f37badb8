/*
 * Turns the terminal's bytes into key, mouse, wake-up and end events. Poll tells when the
 * descriptor has bytes, ReadSome feeds them to the decoder and raises the signals it reports, and
 * Wait and Poll then take out mouse reports before keys. Bytes that may be the start of a longer
 * sequence stay pending in the decoder between calls, and last_read_ tells FlushStale when they
 * have waited long enough.
 */
#include "tty_input.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "capabilities.h"

namespace zentrel::terminal::detail {

CapabilityLookup TerminfoLookup() { return TerminfoString; }

TtyInput::TtyInput(int fd, const CapabilityLookup& lookup, const termios& modes)
    : fd_(fd), decoder_(lookup) {
  // Without ISIG the line discipline raises no signals for these characters, so the decoder is
  // given none either.
  if ((modes.c_lflag & ISIG) != 0) {
    decoder_.SetSignalCharacters(
        {{modes.c_cc[VINTR], SIGINT}, {modes.c_cc[VQUIT], SIGQUIT}, {modes.c_cc[VSUSP], SIGTSTP}});
  }
}

KeyboardMode TtyInput::AskKeyboardMode() {
  std::string_view queries = kKeyboardQueries;
  // A write may take only part of the queries, so the rest is sent in turn; a failed write gives
  // the default mode without waiting for answers.
  while (!queries.empty()) {
    const ssize_t count = write(fd_, queries.data(), queries.size());
    if (count > 0) {
      queries.remove_prefix(static_cast<size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return {};
    }
  }
  // One deadline covers all the answers, so keys typed meanwhile cannot stretch the wait. Whatever
  // was answered by its end decides the mode.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  while (!decoder_.answers().device_attributes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fds[1] = {{fd_, POLLIN, 0}};
    const int ready = poll(fds, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !ReadSome()) break;
  }
  return KeyboardModeOf(decoder_.answers());
}

bool TtyInput::ReadSome() {
  char bytes[256];
  for (;;) {
    const ssize_t count = read(fd_, bytes, sizeof bytes);
    if (count > 0) {
      last_read_ = std::chrono::steady_clock::now();
      decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)));
      // The line discipline would have sent these itself, to the whole foreground job.
      while (const std::optional<int> signal = decoder_.NextSignal()) kill(0, *signal);
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    return count < 0 && errno == EAGAIN;  // 0 or EIO: the terminal has gone
  }
}

bool TtyInput::MouseNow() {
  if (TookMouse()) return true;
  pollfd ready = {fd_, POLLIN, 0};
  if (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) ReadSome();
  return TookMouse();
}

bool TtyInput::TookMouse() {
  const std::optional<MouseReport> report = decoder_.NextMouse();
  if (report) mouse_ = *report;
  return report.has_value();
}

int TtyInput::EscapeWaitMs() const { return decoder_.PendingIsWhole() ? 0 : kEscapeWaitMs; }

void TtyInput::FlushStale() {
  // Bytes that may start a longer sequence count as typed once no more came in time.
  const auto waited = std::chrono::steady_clock::now() - last_read_;
  // An Esc read 20 ms ago stays pending; at 50 ms it is flushed, or at once where the pending
  // bytes are whole.
  if (decoder_.Pending() && waited >= std::chrono::milliseconds(EscapeWaitMs())) decoder_.Flush();
}

TtyInput::Event TtyInput::Wait(int wake_fd, KeyPair& key, int limit_ms) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    // Decoded events go first: one read can hold several, and poll would not report bytes already
    // taken from the terminal.
    if (TookMouse()) return Event::kMouse;
    if (const std::optional<KeyPair> next = decoder_.Next()) {
      key = *next;
      return Event::kKey;
    }
    int wait_ms = decoder_.Pending() ? EscapeWaitMs() : -1;
    if (limit_ms >= 0) {
      // Rounded up, so that 0.4 ms left still waits 1 ms instead of counting as over. A limit of 0
      // returns only what is already decoded.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return Event::kNone;
      if (wait_ms < 0 || left.count() < wait_ms) wait_ms = static_cast<int>(left.count());
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int ready = poll(fds, wake_fd >= 0 ? 2 : 1, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Event::kEnd;
    }
    if (ready == 0) {
      FlushStale();
      // The flush may just have completed a key, so the decoder is asked once more before the
      // limit gives kNone.
      if (limit_ms < 0 || Clock::now() < deadline) continue;
      if (const std::optional<KeyPair> next = decoder_.Next()) {
        key = *next;
        return Event::kKey;
      }
      return Event::kNone;
    }
    if (wake_fd >= 0 && (fds[1].revents & POLLIN) != 0) return Event::kWake;
    // Read before the hang-up is looked at, so that the last bytes of a closing terminal still
    // count.
    if ((fds[0].revents & POLLIN) != 0) {
      if (ReadSome()) continue;
      return Event::kEnd;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Event::kEnd;
  }
}

TtyInput::Event TtyInput::Poll(int wake_fd, KeyPair& key) {
  if (TookMouse()) return Event::kMouse;
  if (std::optional<KeyPair> next = decoder_.Next()) {
    key = *next;
    return Event::kKey;
  }
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  // An interrupted poll is not repeated but goes on to the flush, so a call rests at most once.
  const int ready = poll(fds, wake_fd >= 0 ? 2 : 1, kPollRestMs);
  if (ready < 0 && errno != EINTR) return Event::kEnd;
  if (ready > 0 && wake_fd >= 0 && (fds[1].revents & POLLIN) != 0) return Event::kWake;
  if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
    if (!ReadSome()) return Event::kEnd;
  } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    return Event::kEnd;
  }
  FlushStale();
  if (TookMouse()) return Event::kMouse;
  if (std::optional<KeyPair> next = decoder_.Next()) {
    key = *next;
    return Event::kKey;
  }
  return Event::kNone;
}

TtyInput::Event TtyInput::WaitWithoutKeys(int wake_fd, int limit_ms) {
  for (;;) {
    // No events asked of the terminal: poll still reports its hang-up.
    pollfd fds[2] = {{wake_fd, POLLIN, 0}, {fd_, 0, 0}};
    // Poll ignores a negative wake_fd, which leaves only the hang-up and the limit to end the
    // wait.
    const int ready = poll(fds, 2, limit_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Event::kEnd;
    }
    if (ready == 0) return Event::kNone;
    if ((fds[0].revents & POLLIN) != 0) return Event::kWake;
    if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Event::kEnd;
  }
}

}  // namespace zentrel::terminal::detail
