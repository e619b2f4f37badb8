// What every scrtest screen shares: attributes, the framed box, the key wait, the full-screen
// clear and the console, on which numbers are typed after a prompt.
#pragma once

#include <cstdint>

namespace scrtest {

inline constexpr uint16_t kNormalAttr = 0x07;
inline constexpr uint16_t kBoxAttr = 0x30;
inline constexpr uint16_t kPressAnyKeyAttr = 0x90;

// SetWin to the rectangle, ClrWin it in `attr` when `clear`, then a double-line FrameWin in
// `attr`. The window is left at the box's inside.
void OpenBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
             bool clear);

// The key wait: one GetKey, its result ignored.
void WaitForKey();

// The full-screen clear: ClrWin(1, 1, 80, 25, 07h).
void ClearScreen();

// Formatted console output at the BIOS cursor, as printf formats it.
void ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads a number typed on the console (echoed at the cursor, Enter ends it) as "%d" converts it,
// keeping the low 16 bits. A reply that is no number is dropped and the reading goes on.
int16_t ReadNumber();

}  // namespace scrtest
