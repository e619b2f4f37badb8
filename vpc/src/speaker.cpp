#include <zentrel/vpc/speaker.h>

namespace zentrel::vpc {

void Speaker::WriteControl(uint8_t value) {
  control_ = value;
  Update();
}

void Speaker::WriteTimerControl(uint8_t value) {
  // B6h: channel 2, low byte then high byte, square wave. Any channel 2 command restarts the
  // byte sequence; one that loads both bytes stops the wave until they are in.
  if ((value & 0xC0) != 0x80) return;
  expect_high_byte_ = false;
  if ((value & 0x30) == 0x30) counting_ = false;
}

void Speaker::WriteDivisorByte(uint8_t value) {
  if (expect_high_byte_) {
    divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
    counting_ = true;
    if (sounding() && !start_told_) TellStart();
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
  if (now) {
    ++tones_started_;
    start_told_ = false;
    if (counting_) TellStart();
    return;
  }
  // A tone that never had a count still starts and stops once.
  if (!start_told_) TellStart();
  if (listener_) listener_(false, divisor_);
}

void Speaker::TellStart() {
  start_told_ = true;
  if (listener_) listener_(true, divisor_);
}

}  // namespace zentrel::vpc
