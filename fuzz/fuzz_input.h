// The fuzzers' input, read as a stream of bytes and words; zeros once it runs out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentrel::fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return size_ == 0; }
  uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  // Mostly on the screen, sometimes beyond it or 0. Rectangles stay below 256 x 256 cells: the
  // time a call takes grows with its area, as on the adapter, and this keeps every run short.
  uint16_t Coordinate() {
    const uint8_t b = Byte();
    return b < 0xC0 ? static_cast<uint16_t>(b % 90) : b;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace zentrel::fuzz
