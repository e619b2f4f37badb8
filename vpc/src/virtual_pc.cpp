// The virtual PC's glue: ports, interrupt flag, keyboard, clock and the front end.
#include <zentrel/vpc/virtual_pc.h>

#include <ctime>

namespace zentrel::vpc {

VirtualPc::VirtualPc(AdapterKind adapter) : adapter_(adapter) {
  // Every service and every view of the accounting takes the backlog first.
  AllowVideoBacklog();
  SetVideoMode(StartupMode(adapter));
}

zentrel::KeyPair VirtualPc::WaitForKey() {
  StartService(ServiceCosts::kBiosCallCycles);
  if (keyboard_.empty() && front_end_ != nullptr) front_end_->BeforeKeyWait();
  return keyboard_.Wait();
}

bool VirtualPc::StoreKey(zentrel::KeyPair key) {
  StartService(ServiceCosts::kBiosCallCycles);
  keyboard_.Push(key);
  return true;
}

TimeOfDay VirtualPc::ReadTimeOfDay() {
  StartService(ServiceCosts::kDosTimeCycles);
  // The clock is read before the front end may draw, so a draw never lands inside a timed call.
  TimeOfDay now;
  if (modelled_start_tick_) {
    now = ModelledTimeOfDay(*modelled_start_tick_, cycles_ - modelled_start_cycles_);
  } else {
    now = time_source_ ? time_source_() : HostTimeOfDay();
  }
  Activity();
  return now;
}

uint8_t VirtualPc::ReadPort(uint16_t port) {
  StartService(ServiceCosts::kPortAccessCycles);
  ++port_reads_;
  switch (port) {
    case zentrel::kCrtStatusPort:
      // The monochrome adapter has no status register at 3DAh: an empty bus reads FFh.
      return adapter_ == AdapterKind::kColour ? beam_.ReadStatusCaughtUp() : 0xFF;
    case zentrel::kSpeakerControlPort:
      return speaker_.ReadControl();
    default:
      return 0xFF;
  }
}

void VirtualPc::WritePort(uint16_t port, uint8_t value) {
  StartService(ServiceCosts::kPortAccessCycles);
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
    default:
      break;
  }
}

void VirtualPc::DisableInterrupts() {
  StartService(ServiceCosts::kInterruptFlagCycles);
  interrupts_enabled_ = false;
  ++interrupt_disables_;
}

void VirtualPc::EnableInterrupts() {
  StartService(ServiceCosts::kInterruptFlagCycles);
  interrupts_enabled_ = true;
}

void VirtualPc::set_front_end(FrontEnd* front_end) {
  front_end_ = front_end;
  if (front_end == nullptr) {
    speaker_.set_listener(nullptr);
  } else {
    speaker_.set_listener([front_end](bool on, uint16_t divisor) { front_end->Tone(on, divisor); });
  }
}

TimeOfDay HostTimeOfDay(std::chrono::nanoseconds behind) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t nanoseconds = now.tv_sec * 1'000'000'000ll + now.tv_nsec - behind.count();
  now.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
  now.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
          static_cast<uint8_t>(local.tm_sec), static_cast<uint8_t>(now.tv_nsec / 10'000'000)};
}

}  // namespace zentrel::vpc
