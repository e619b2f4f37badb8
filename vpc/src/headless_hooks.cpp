// The C entry points of the headless PC's test hooks.
#include <zentrel/vpc/headless.h>

#include "headless_pc.h"

using zentrel::vpc::detail::HeadlessPc;

extern "C" void ZentrelOnKeyWait(void (*hook)(void* context), void* context) {
  if (hook == nullptr) {
    HeadlessPc().keyboard().set_before_poll(nullptr);
    return;
  }
  // A key wait made by the hook itself must not call it again and again.
  HeadlessPc().keyboard().set_before_poll([hook, context, inside = false]() mutable {
    if (inside) return;
    inside = true;
    hook(context);
    inside = false;
  });
}

extern "C" void ZentrelUseSteppingClock(uint16_t hundredths) {
  if (hundredths == 0) {
    HeadlessPc().set_time_source(nullptr);
    return;
  }
  constexpr uint32_t kHundredthsPerDay = 24 * 60 * 60 * 100;
  HeadlessPc().set_time_source([hundredths, next = uint32_t{12 * 60 * 60 * 100}]() mutable {
    const uint32_t now = next;
    next = (next + hundredths) % kHundredthsPerDay;
    return zentrel::TimeOfDay{
        static_cast<uint8_t>(now / 360000), static_cast<uint8_t>(now / 6000 % 60),
        static_cast<uint8_t>(now / 100 % 60), static_cast<uint8_t>(now % 100)};
  });
}

extern "C" void ZentrelFlushKeys(void) { HeadlessPc().keyboard().Flush(); }
