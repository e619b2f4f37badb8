// The virtual PC's glue: ports, interrupt flag, keyboard, clock and the front end.
#include <zentrel/vpc/virtual_pc.h>

#include <ctime>

namespace zentrel::vpc {
namespace {

constexpr std::chrono::milliseconds kHundredth{10};

}  // namespace

VirtualPc::VirtualPc(AdapterKind adapter) : adapter_(adapter) {
  // Setting the mode goes through the BIOS service, so a new PC has already been charged for it;
  // measure later work as a difference in cycles.
  SetVideoMode(StartupMode(adapter));
}

void VirtualPc::NoteVideoWork(const zentrel::VideoWork& work) {
  mouse_.HideAndShow(work.block_operations);
  // Each block operation costs two BIOS calls, one to hide the pointer and one to show it: 3
  // operations cost 6 calls.
  Spend(2 * work.block_operations * ServiceCosts::kBiosCallCycles);
  if (work.byte_accesses == 0 && work.word_accesses == 0) return;
  if (adapter_ == AdapterKind::kColour) {
    // The beam ends a run when the width or the interrupt state changes, so bytes and words are
    // passed as separate runs. Access returns the cycles to charge here.
    if (work.byte_accesses > 0) Spend(beam_.Access(work.byte_accesses, 1, !interrupts_enabled_));
    if (work.word_accesses > 0) Spend(beam_.Access(work.word_accesses, 2, !interrupts_enabled_));
  } else {
    Spend(work.byte_accesses * BeamTimings::kByteAccessCycles +
          work.word_accesses * BeamTimings::kWordAccessCycles);
  }
  Activity();
}

zentrel::KeyPair VirtualPc::WaitForKey() {
  Spend(ServiceCosts::kBiosCallCycles);
  // A key already in the FIFO is returned at once, without calling the front end.
  if (keyboard_.empty() && front_end_ != nullptr) front_end_->BeforeKeyWait();
  return keyboard_.Wait();
}

bool VirtualPc::KeyWaiting() { return KeyWaitingFor({}); }

bool VirtualPc::KeyWaitingFor(std::chrono::milliseconds patience) {
  Spend(ServiceCosts::kBiosCallCycles);
  Activity();
  return keyboard_.KeyWaiting(patience);
}

bool VirtualPc::WaitForKeyWithin(uint16_t hundredths, zentrel::KeyPair& key) {
  const uint32_t start = HundredthsOfDay(ReadTimeOfDay());
  uint32_t waited = 0;
  for (;;) {
    // Resting moves the DOS clock on unless it follows the PC's own time, which a rest leaves
    // where it is: then the source is polled through the wait as before.
    const std::chrono::milliseconds patience =
        modelled_start_tick_ ? std::chrono::milliseconds{} : kHundredth * (hundredths - waited);
    bool waiting = true;
    try {
      waiting = KeyWaitingFor(patience);
    } catch (const EndOfInput&) {
      // At the end of input a key "waits": the key wait that follows meets the end.
    }
    if (waiting) {
      key = WaitForKey();
      return true;
    }
    // Past midnight the clock starts again from 0.
    waited = (HundredthsOfDay(ReadTimeOfDay()) + kHundredthsPerDay - start) % kHundredthsPerDay;
    if (waited >= hundredths) return false;
  }
}

bool VirtualPc::StoreKey(zentrel::KeyPair key) {
  Spend(ServiceCosts::kBiosCallCycles);
  // The key goes behind those already in the FIFO but ahead of the source's next key.
  keyboard_.Push(key);
  return true;
}

uint16_t VirtualPc::ResetMouse() {
  Spend(ServiceCosts::kBiosCallCycles);
  const uint16_t buttons = Mouse().Reset();
  if (front_end_ != nullptr) front_end_->MouseReset();
  return buttons;
}

bool VirtualPc::StoreMouseChange(zentrel::MouseChange change) {
  if (mouse_.buttons() == 0) return false;
  keyboard_.AfterWaitingKeys([this, change] { MouseMoved(change); });
  return true;
}

MouseDriver& VirtualPc::Mouse() {
  // Text modes keep the pointer to whole cells of 640 / columns x 8; graphics modes to pixels,
  // 320 of them doubled in the 40-column ones.
  const uint16_t width = MouseDriver::CellWidthIn(mode_.columns);
  mouse_.set_cell(mode_.text ? MousePosition{width, MouseDriver::kCellHeight}
                             : MousePosition{static_cast<uint16_t>(width / 8), 1});
  return mouse_;
}

TimeOfDay VirtualPc::ReadTimeOfDay() {
  Spend(ServiceCosts::kDosTimeCycles);
  // The clock is read before the front end may draw, so a draw never lands inside a timed call.
  TimeOfDay now;
  // A modelled start tick takes precedence over a set time source, and the host clock is the last
  // resort. Modelled time advances only with the cycles spent.
  if (modelled_start_tick_) {
    now = ModelledTimeOfDay(*modelled_start_tick_, cycles_ - modelled_start_cycles_);
  } else {
    now = time_source_ ? time_source_() : HostTimeOfDay();
  }
  Activity();
  return now;
}

uint8_t VirtualPc::ReadPort(uint16_t port) {
  Spend(ServiceCosts::kPortAccessCycles);
  ++port_reads_;
  switch (port) {
    case zentrel::kCrtStatusPort:
      // The monochrome adapter has no status register at 3DAh: an empty bus reads FFh.
      return adapter_ == AdapterKind::kColour ? beam_.ReadStatus() : 0xFF;
    case zentrel::kSpeakerControlPort:
      return speaker_.ReadControl();
    default:
      return 0xFF;
  }
}

void VirtualPc::WritePort(uint16_t port, uint8_t value) {
  Spend(ServiceCosts::kPortAccessCycles);
  switch (port) {
    case zentrel::kSpeakerControlPort:
      speaker_.WriteControl(value);
      break;
    case zentrel::kTimerControlPort:
      speaker_.WriteTimerControl(value);
      break;
    case zentrel::kTimerChannel2Port:
      speaker_.WriteDivisorByte(value);
      break;
    // Writes to other ports are dropped, though they still cost their cycles.
    default:
      break;
  }
}

void VirtualPc::DisableInterrupts() {
  Spend(ServiceCosts::kInterruptFlagCycles);
  interrupts_enabled_ = false;
  ++interrupt_disables_;
}

void VirtualPc::EnableInterrupts() {
  Spend(ServiceCosts::kInterruptFlagCycles);
  interrupts_enabled_ = true;
}

void VirtualPc::DelayLoop(uint32_t passes) {
  Spend(passes * ServiceCosts::kDelayLoopPassCycles);
  Activity();
}

void VirtualPc::set_front_end(FrontEnd* front_end) {
  front_end_ = front_end;
  if (front_end == nullptr) {
    speaker_.set_listener(nullptr);
  } else {
    // The listener keeps the raw pointer, so the front end must stay alive until it is replaced or
    // cleared with nullptr.
    speaker_.set_listener([front_end](bool on, uint16_t divisor) { front_end->Tone(on, divisor); });
  }
}

TimeOfDay HostTimeOfDay(std::chrono::nanoseconds behind) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t nanoseconds = now.tv_sec * 1'000'000'000ll + now.tv_nsec - behind.count();
  now.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
  now.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
  // The local time only changes with the second, and a program that polls reads the clock far
  // more often than that: the time zone is consulted once a second.
  thread_local time_t second = -1;
  thread_local tm local{};
  if (now.tv_sec != second) {
    localtime_r(&now.tv_sec, &local);
    second = now.tv_sec;
  }
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(now.tv_nsec / 10'000'000)};
}

}  // namespace zentrel::vpc
