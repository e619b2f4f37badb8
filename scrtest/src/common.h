// What every scrtest screen shares: attributes, the framed box, the key wait, the full-screen
// clear and the console, on which numbers are typed after a prompt.
#pragma once

#include <cstdint>
#include <optional>

namespace scrtest {

inline constexpr uint16_t kNormalAttr = 0x07;
inline constexpr uint16_t kBoxAttr = 0x30;
inline constexpr uint16_t kPressAnyKeyAttr = 0x90;

// SetWin to the rectangle, ClrWin it in `attr` when `clear`, then a double-line FrameWin in
// `attr`. The window is left at the box's inside.
void OpenBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
             bool clear);

// The key wait: one key read, its code ignored; zentrel::EndOfInput once input has ended.
void WaitForKey();

// The full-screen clear: ClrWin(1, 1, 80, 25, 07h).
void ClearScreen();

// Formatted console output at the BIOS cursor, as printf formats it.
void ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The conversions of the console's formatted number input.
enum class Conversion {
  kSigned,    // "%d"
  kUnsigned,  // "%u": a typed minus sign wraps the number, as the C library does
};

// One formatted read of a number from the console (echoed at the cursor, Enter ends it): its low
// 16 bits, or nothing when the reply was no number. Either way the rest of the line is dropped,
// so the next read waits for the user.
std::optional<uint16_t> ScanNumber(Conversion conversion);

// Reads a number typed on the console (echoed at the cursor, Enter ends it) as "%d" converts it,
// keeping the low 16 bits. A reply that is no number is dropped and the reading goes on.
int16_t ReadNumber();

}  // namespace scrtest
