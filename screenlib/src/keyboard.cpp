// Keyboard and clock: the BIOS key pair translated into the library's key code space.
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/pc_services.h>

namespace {

bool input_ended = false;

uint16_t KeyCode(zentrel::KeyPair key) {
  const uint16_t pair = static_cast<uint16_t>(key.scan << 8 | key.character);
  if (key.character == 0) return key.scan;
  switch (pair) {
    case 0x011B:  // Esc
    case 0x0E7F:  // Ctrl-Backspace
      return key.scan;
    case 0x0E08:  // Backspace
    case 0x0F09:  // Tab
    case 0x1C0A:  // Ctrl-Enter
    case 0x1C0D:  // Enter
      return key.character;
    default:
      return ZENTREL_KEY_OF_CHAR(key.character);
  }
}

}  // namespace

// The PC's key wait throws at the end of input; C callers get a value instead, since an
// exception cannot pass through their frames.
extern "C" uint16_t ReadKeyCode(void) {
  try {
    const uint16_t code = KeyCode(zentrel::CurrentPcServices().WaitForKey());
    input_ended = false;
    return code;
  } catch (const zentrel::EndOfInput&) {
    input_ended = true;
    return ZENTREL_KEY_END_OF_INPUT;
  }
}

extern "C" uint16_t GetKey(void) { return ReadKeyCode(); }

extern "C" int ZentrelInputEnded(void) { return input_ended ? 1 : 0; }

uint16_t zentrel::GetKeyOrThrow() {
  const uint16_t code = GetKey();
  if (ZentrelInputEnded()) throw EndOfInput();
  return code;
}

extern "C" void GetTime(uint16_t* hours, uint16_t* minutes, uint16_t* seconds,
                        uint16_t* hundredths) {
  const zentrel::TimeOfDay now = zentrel::CurrentPcServices().ReadTimeOfDay();
  *hours = now.hours;
  *minutes = now.minutes;
  *seconds = now.seconds;
  *hundredths = now.hundredths;
}
