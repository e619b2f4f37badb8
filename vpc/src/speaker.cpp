#include <zentrel/vpc/speaker.h>

namespace zentrel::vpc {

void Speaker::WriteControl(uint8_t value) {
  control_ = value;
  Update();
}

void Speaker::WriteTimerControl(uint8_t value) {
  // B6h: channel 2, low byte then high byte, square wave. Any channel 2 command restarts the
  // byte sequence.
  if ((value & 0xC0) == 0x80) expect_high_byte_ = false;
}

void Speaker::WriteDivisorByte(uint8_t value) {
  if (expect_high_byte_) {
    divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
  } else {
    divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
  }
  // A new pitch while the tone sounds is not a new tone: the listener hears starts and stops.
  expect_high_byte_ = !expect_high_byte_;
}

void Speaker::Update() {
  const bool now = sounding();
  if (now == was_sounding_) return;
  was_sounding_ = now;
  if (now) ++tones_started_;
  if (listener_) listener_(now, divisor_);
}

}  // namespace zentrel::vpc
