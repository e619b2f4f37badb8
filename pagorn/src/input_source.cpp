#include "input_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pagorn {

FdSource::~FdSource() {
  if (owned_) ::close(fd_);
}

long FdSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) {
      error_ = errno;
      return -1;
    }
  }
}

namespace {

// Opens `path` for reading only, or says why not: an errno value, or kNotRegular when only a
// regular file will do and it is something else.
int OpenForReading(const std::string& path, bool regular_only, int& fd) {
  // Not waiting for a writer: a FIFO is refused before anybody would have to write to it.
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0));
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (regular_only && !S_ISREG(st.st_mode)) {
    error = FdSource::kNotRegular;
  } else if (regular_only && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error != 0) ::close(fd);
  return error;
}

}  // namespace

std::unique_ptr<FdSource> FdSource::Open(const std::string& path, int& error) {
  // Reading only: a read-only file, a pipe or a FIFO is a document like any other, and nothing
  // is ever written to it.
  int fd;
  error = OpenForReading(path, false, fd);
  return error == 0 ? std::make_unique<FdSource>(fd, true) : nullptr;
}

std::unique_ptr<FdSource> FdSource::OpenRegular(const std::string& path, int& error) {
  int fd;
  error = OpenForReading(path, true, fd);
  return error == 0 ? std::make_unique<FdSource>(fd, true) : nullptr;
}

long MemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t n = std::min(size, rest_.size());
  std::memcpy(buffer, rest_.data(), n);
  rest_.remove_prefix(n);
  return static_cast<long>(n);
}

}  // namespace pagorn
