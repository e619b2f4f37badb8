/* The headless virtual PC from C: the PC the screen library draws on when no front end runs,
   as a program's own tests use it. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Queues the key whose key code is `key_code` (key_codes.h) on the keyboard of the virtual PC
   the library draws on, behind any keys already waiting; GetKey then returns that code. Returns
   1, or 0 and queues nothing when the code is no key's (0, or above ZENTREL_KEY_LAST_CHARACTER)
   or the library draws on PC services that are not a virtual PC. A code that a character and an
   extended key share (85h to FFh) is queued as the character. Keys queued after the end of input
   are read as usual. */
int ZentrelQueueKey(uint16_t key_code);

#ifdef __cplusplus
}
#endif
