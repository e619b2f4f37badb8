// The box, key wait, clear and console that every scrtest screen uses.
#include "common.h"

#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/vpc/dos_console.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace scrtest {
namespace {

// The console is that of the PC the library draws on, so a test that installs its own PC gets
// its console too.
zentrel::vpc::DosConsole Console() {
  return zentrel::vpc::DosConsole(zentrel::CurrentPcServices());
}

}  // namespace

void OpenBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint16_t attr,
             bool clear) {
  SetWin(left, top, right, bottom);
  if (clear) ClrWin(left, top, right, bottom, attr);
  FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, attr);
}

void WaitForKey() { static_cast<void>(zentrel::GetKeyOrThrow()); }

void ClearScreen() { ClrWin(1, 1, 80, 25, kNormalAttr); }

void ConsolePrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  Console().Write(text);
}

std::optional<uint16_t> ScanNumber(Conversion conversion) {
  const std::optional<long> number = Console().ReadNumber(conversion == Conversion::kUnsigned);
  if (!number) return std::nullopt;
  return static_cast<uint16_t>(*number);
}

int16_t ReadNumber() {
  for (;;) {
    if (const std::optional<uint16_t> number = ScanNumber(Conversion::kSigned)) {
      return static_cast<int16_t>(*number);
    }
  }
}

}  // namespace scrtest
