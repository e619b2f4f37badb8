// The virtual PC: a deterministic, headless PC with one display adapter, its video BIOS, the
// keyboard BIOS, the DOS clock, a mouse driver, the CRT status port and the speaker. It implements
// the screen library's PC services; a front end (the terminal) shows it and feeds it keys.
//
// Out-of-range requests do something safe and never touch memory outside the 64 KiB buffer:
// - a mode the adapter lacks is refused (the mode stays), as is a page the mode lacks;
// - cursor places are stored as given (a row below the screen is legal, as after WriteStln on
//   the last row) but only pages 0 to 7 have a cursor; other pages are ignored (read as 0, 0);
// - scroll rectangles have corners beyond the screen pulled to its last row and column; a
//   rectangle whose corners are then out of order is left alone; lines 0 or at least the
//   rectangle's height blank it;
// - teletype output at a cursor below the screen writes on the last row.
#pragma once

#include <zentrel/screenlib/pc_services.h>
#include <zentrel/vpc/adapter.h>
#include <zentrel/vpc/crt_beam.h>
#include <zentrel/vpc/keyboard.h>
#include <zentrel/vpc/mouse_driver.h>
#include <zentrel/vpc/pc_clock.h>
#include <zentrel/vpc/speaker.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zentrel::vpc {

using zentrel::BiosVideoState;
using zentrel::CursorPlace;
using zentrel::ScreenRect;
using zentrel::TimeOfDay;

// What a display attached to the PC is told. All calls come on the program's own thread.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The program is about to wait for a key: show the screen as it now stands.
  virtual void BeforeKeyWait() {}
  // The program is working; called often, so draw only at a bounded rate.
  virtual void Activity() {}
  // The speaker's tone started (with its timer divisor) or stopped; once per tone.
  virtual void Tone(bool /*on*/, uint16_t /*divisor*/) {}
  // The program reset the mouse driver: it uses the mouse.
  virtual void MouseReset() {}
};

class VirtualPc final : public zentrel::PcServices {
 public:
  explicit VirtualPc(AdapterKind adapter = AdapterKind::kColour);

  // --- PC services ---
  void SetVideoMode(uint8_t mode) override;
  void SetCursorShape(uint8_t start_line, uint8_t end_line) override;
  void SetCursorPlace(uint8_t page, CursorPlace place) override;
  CursorPlace ReadCursorPlace(uint8_t page) override;
  void ShowPage(uint8_t page) override;
  void ScrollUp(uint8_t lines, uint8_t attribute, ScreenRect rect) override;
  void ScrollDown(uint8_t lines, uint8_t attribute, ScreenRect rect) override;
  void SetBorderColor(uint8_t colour) override;
  BiosVideoState ReadVideoState() override;
  zentrel::KeyPair WaitForKey() override;
  // The front end hears of the poll as of work, so that a program polling the keys is shown.
  bool KeyWaiting() override;
  // The loop of checks and clock readings as the program would run it, each check a service call
  // of its own; the key source may rest until the limit instead of being polled through it.
  bool WaitForKeyWithin(uint16_t hundredths, zentrel::KeyPair& key) override;
  bool StoreKey(zentrel::KeyPair key) override;
  uint16_t ResetMouse() override;
  void ShowMousePointer() override { mouse_.Show(); }
  void HideMousePointer() override { mouse_.Hide(); }
  zentrel::MouseStatus ReadMouse() override { return mouse_.Status(); }
  void MoveMouse(zentrel::MousePosition to) override { Mouse().MoveTo(to); }
  zentrel::MouseClicks TakeMousePresses(uint16_t button) override {
    return mouse_.TakePresses(button);
  }
  zentrel::MouseClicks TakeMouseReleases(uint16_t button) override {
    return mouse_.TakeReleases(button);
  }
  void LimitMouseX(uint16_t min, uint16_t max) override { Mouse().LimitX(min, max); }
  void LimitMouseY(uint16_t min, uint16_t max) override { Mouse().LimitY(min, max); }
  void SetTextPointer(uint16_t screen_mask, uint16_t cursor_mask) override {
    mouse_.SetTextPointer(screen_mask, cursor_mask);
  }
  // The change comes in among the keys, once those stored before it have been read.
  bool StoreMouseChange(zentrel::MouseChange change) override;
  TimeOfDay ReadTimeOfDay() override;
  uint8_t ReadPort(uint16_t port) override;
  void WritePort(uint16_t port, uint8_t value) override;
  void DisableInterrupts() override;
  void EnableInterrupts() override;
  zentrel::ByteView VideoMemory() override { return {memory_.data(), memory_.size()}; }
  // The mouse pointer pairs first, so that they balance even when the front end ends the program
  // from Activity; then the accesses, on the beam of a colour adapter.
  void NoteVideoWork(const zentrel::VideoWork& work) override;
  // Teletype output in a graphics mode goes into the console grid.
  void Teletype(uint8_t character) override;
  // The front end hears of the delay as of work, so that a paced PC takes its time.
  void DelayLoop(uint32_t passes) override;

  // --- State, for the front end and for tests ---
  AdapterKind adapter() const { return adapter_; }
  const VideoModeInfo& mode_info() const { return mode_; }
  uint8_t shown_page() const { return page_; }
  CursorPlace cursor(uint8_t page) const { return cursors_[page % kMaxPages]; }
  uint8_t cursor_start_line() const { return cursor_start_; }
  uint8_t cursor_end_line() const { return cursor_end_; }
  bool cursor_hidden() const { return (cursor_start_ & 0x20) != 0; }
  uint8_t border_colour() const { return border_; }

  // The cells of the shown screen: columns × 25 pairs of character and attribute. In a text mode
  // this is the shown page of video memory; in a graphics mode, the console grid.
  zentrel::ConstByteView ShownCells() const;
  // Offset of the shown page inside VideoMemory().
  uint32_t ShownPageOffset() const;

  Keyboard& keyboard() { return keyboard_; }
  Speaker& speaker() { return speaker_; }
  CrtBeam& beam() { return beam_; }
  const CrtBeam& beam() const { return beam_; }
  const MouseDriver& mouse() const { return mouse_; }
  // The mouse attached has `buttons` buttons (2 unless told), 0 for none.
  void set_mouse_buttons(uint16_t buttons) { mouse_.set_buttons(buttons); }
  // The mouse itself moved or its buttons changed, as the front end saw it.
  void MouseMoved(zentrel::MouseChange change) { Mouse().Report(change); }

  bool interrupts_enabled() const { return interrupts_enabled_; }
  uint32_t interrupt_disables() const { return interrupt_disables_; }
  uint64_t port_reads() const { return port_reads_; }

  void set_front_end(FrontEnd* front_end);
  FrontEnd* front_end() const { return front_end_; }

  // The PC's own time so far, in CPU cycles (pc_clock.h has what each piece of work costs).
  uint64_t cycles() const { return cycles_; }

  // The DOS clock: the host's local time unless a test sets its own source, or it follows the
  // PC's own time (FollowModelledClock).
  void set_time_source(std::function<TimeOfDay()> source) { time_source_ = std::move(source); }
  // From now on the DOS clock starts at `start` rounded down to a whole tick and moves on with
  // the PC's own cycles, in ticks, whatever the host's speed.
  void FollowModelledClock(TimeOfDay start) {
    modelled_start_tick_ = TickOf(start);
    modelled_start_cycles_ = cycles_;
  }

 private:
  // KeyWaiting, with how long the program goes on checking anyway.
  bool KeyWaitingFor(std::chrono::milliseconds patience);
  uint8_t* CellPointer(uint8_t page, uint8_t row, uint8_t column);
  void ScrollRows(bool up, uint8_t lines, uint8_t attribute, ScreenRect rect);
  void Activity() {
    if (front_end_ != nullptr) front_end_->Activity();
  }
  void Spend(uint64_t cycles) { cycles_ += cycles; }
  // The mouse driver, told the cell size of the mode shown, in which it keeps positions.
  MouseDriver& Mouse();

  AdapterKind adapter_;
  VideoModeInfo mode_{};
  uint8_t page_ = 0;
  std::array<CursorPlace, kMaxPages> cursors_{};
  uint8_t cursor_start_ = 0;
  uint8_t cursor_end_ = 0;
  uint8_t border_ = 0;
  // On the heap and exactly 64 KiB, so the sanitizers see any access beyond it.
  std::vector<uint8_t> memory_ = std::vector<uint8_t>(zentrel::kVideoMemorySize);
  // Console text of the graphics modes: 25 rows of up to 80 cells.
  std::array<uint8_t, 80 * kRows * 2> console_grid_{};

  CrtBeam beam_;
  Speaker speaker_;
  Keyboard keyboard_;
  MouseDriver mouse_;
  bool interrupts_enabled_ = true;
  uint32_t interrupt_disables_ = 0;
  uint64_t port_reads_ = 0;
  FrontEnd* front_end_ = nullptr;
  std::function<TimeOfDay()> time_source_;
  uint64_t cycles_ = 0;
  std::optional<uint32_t> modelled_start_tick_;
  uint64_t modelled_start_cycles_ = 0;
};

// The host's local time of day, in hundredths of a second, `behind` earlier than now.
TimeOfDay HostTimeOfDay(std::chrono::nanoseconds behind = {});

}  // namespace zentrel::vpc
