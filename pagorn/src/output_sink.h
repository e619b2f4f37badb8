// Where pagorn's bytes go: the interface and the file-descriptor sink.
#pragma once

#include <cstddef>

namespace pagorn {

// Where the formatted bytes finally go. Write returns false when the bytes could not be
// written; error() then tells why (an errno value).
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual bool Write(const char* data, std::size_t size) = 0;
  virtual int error() const { return 0; }
};

// Writes to a file descriptor, retrying short writes and interrupted calls.
class FdSink : public OutputSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool Write(const char* data, std::size_t size) override;
  int error() const override { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace pagorn
