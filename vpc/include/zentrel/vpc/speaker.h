// The PC speaker: port 61h gates the tone, the timer's channel 2 (ports 43h, 42h) sets its pitch:
// the timer's rate (kTimerHz, pc_clock.h) divided by the divisor.
#pragma once

#include <cstdint>
#include <functional>

namespace zentrel::vpc {

class Speaker {
 public:
  // Called when the tone starts (with the timer divisor it sounds at) and when it stops; a new
  // divisor while the tone sounds changes its pitch only. The timer gives no wave until it has a
  // count: a gate opened before the count is loaded starts the tone once it is, at its pitch.
  using ToneListener = std::function<void(bool on, uint16_t divisor)>;
  void set_listener(ToneListener listener) { listener_ = std::move(listener); }

  uint8_t ReadControl() const { return control_; }
  void WriteControl(uint8_t value);  // port 61h: bits 0 and 1 both set sound the tone
  void WriteTimerControl(uint8_t value);
  void WriteDivisorByte(uint8_t value);  // port 42h: low byte, then high byte

  bool sounding() const { return (control_ & 3) == 3; }
  uint16_t divisor() const { return divisor_; }
  uint32_t tones_started() const { return tones_started_; }

 private:
  void Update();
  void TellStart();

  uint8_t control_ = 0;
  uint16_t divisor_ = 0;
  bool expect_high_byte_ = false;
  bool was_sounding_ = false;
  // Channel 2 has a whole count and runs: not before the first count, nor between a command
  // and the count's last byte.
  bool counting_ = false;
  bool start_told_ = false;  // the listener heard this tone's start
  uint32_t tones_started_ = 0;
  ToneListener listener_;
};

}  // namespace zentrel::vpc
