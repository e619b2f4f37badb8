/* Hooks for a program's own tests on the headless virtual PC, the one the screen library draws
   on when no front end runs it: a call at every key wait, a clock that steps, and dropping the
   keys that wait. They act on that PC only; in the terminal they change nothing that shows. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* From now on `hook(context)` is called at the start of every key wait and key poll (GetKey,
   ReadKeyCode, KeyPressed, GetKeyWithin, the line editor's keys) on the headless PC, whether
   keys wait or not, before the keys are looked at: a test snapshots each screen there, or queues
   the next key (ZentrelQueueKey). A null `hook` removes it. The hook should not itself read keys;
   a key wait inside it does not call it again. */
void ZentrelOnKeyWait(void (*hook)(void* context), void* context);

/* From now on each reading of the headless PC's DOS clock (GetTime, GetKeyWithin) is `hundredths`
   hundredths of a second after the one before, the first 12:00:00.00, past midnight from 0
   again, so a program's timings and clock read the same in every run. 0 gives the host's clock
   back. */
void ZentrelUseSteppingClock(uint16_t hundredths);

/* Drops every key queued on the headless PC that has not been read yet. */
void ZentrelFlushKeys(void);

#ifdef __cplusplus
}
#endif
