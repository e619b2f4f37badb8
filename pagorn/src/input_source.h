// Where pagorn's bytes come from: the interface, a file descriptor, or bytes in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pagorn {

// Where the bytes of a document come from. Read returns how many bytes it put into `buffer`
// (at most `size`), 0 at the end, or -1 after an error, which error() then tells (an errno).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual long Read(char* buffer, std::size_t size) = 0;
  virtual int error() const { return 0; }
};

// Reads a file descriptor; closes it at the end when it owns it.
class FdSource : public InputSource {
 public:
  FdSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSource() override;
  FdSource(const FdSource&) = delete;
  FdSource& operator=(const FdSource&) = delete;
  long Read(char* buffer, std::size_t size) override;
  int error() const override { return error_; }

  // The `error` of OpenRegular for anything but a regular file or a directory.
  static constexpr int kNotRegular = -1;

  // Opens `path` for reading only. Null, with the errno value in `error`, for a file that cannot
  // be opened or that is a directory.
  static std::unique_ptr<FdSource> Open(const std::string& path, int& error);
  // The same for a regular file only: a FIFO, a device or a socket is not waited for or read.
  static std::unique_ptr<FdSource> OpenRegular(const std::string& path, int& error);

 private:
  int fd_;
  bool owned_;
  int error_ = 0;
};

// Bytes in memory, read as if they were a file's (the fuzzer and tests use this).
class MemorySource : public InputSource {
 public:
  explicit MemorySource(std::string_view data) : rest_(data) {}
  long Read(char* buffer, std::size_t size) override;

 private:
  std::string_view rest_;
};

}  // namespace pagorn
