#include "tty_input.h"

#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>

namespace zentrel::terminal::detail {

CapabilityLookup TerminfoLookup() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    return std::string(value);
  };
}

TtyInput::Event TtyInput::Wait(int wake_fd, KeyPair& key) {
  for (;;) {
    if (const std::optional<KeyPair> next = decoder_.Next()) {
      key = *next;
      return Event::kKey;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int ready = poll(fds, wake_fd >= 0 ? 2 : 1, decoder_.Pending() ? kEscapeWaitMs : -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Event::kEnd;
    }
    if (ready == 0) {
      decoder_.Flush();
      continue;
    }
    if (wake_fd >= 0 && (fds[1].revents & POLLIN) != 0) return Event::kWake;
    if ((fds[0].revents & POLLIN) != 0) {
      char bytes[256];
      const ssize_t count = read(fd_, bytes, sizeof bytes);
      if (count > 0) {
        decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)));
        continue;
      }
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return Event::kEnd;  // 0 or EIO: the terminal has gone
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Event::kEnd;
  }
}

TtyInput::Event TtyInput::WaitWithoutKeys(int wake_fd) {
  for (;;) {
    // No events asked of the terminal: poll still reports its hang-up.
    pollfd fds[2] = {{wake_fd, POLLIN, 0}, {fd_, 0, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Event::kEnd;
    }
    if ((fds[0].revents & POLLIN) != 0) return Event::kWake;
    if ((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Event::kEnd;
  }
}

}  // namespace zentrel::terminal::detail
