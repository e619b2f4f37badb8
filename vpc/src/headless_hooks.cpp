// The C entry points of the headless PC's test hooks.
#include <zentrel/vpc/headless.h>
#include <zentrel/vpc/pc_clock.h>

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
  HeadlessPc().set_time_source(zentrel::vpc::SteppingClock({12, 0, 0, 0}, hundredths));
}

extern "C" void ZentrelFlushKeys(void) { HeadlessPc().keyboard().Flush(); }
