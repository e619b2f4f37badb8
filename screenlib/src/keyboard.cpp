// Keyboard and clock: the BIOS key pair translated into the library's key code space.
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/pc_services.h>

#include <optional>

namespace {

// Set when a key wait or poll meets the end of input and cleared when one returns normally, so an
// ended input can be told from a mere lack of keys.
bool input_ended = false;

uint16_t KeyCode(zentrel::KeyPair key) {
  const uint16_t pair = static_cast<uint16_t>(key.scan << 8 | key.character);
  if (key.character == 0) return key.scan;
  // The whole pair is compared because other keys share these characters: Ctrl-H arrives as 0x2308
  // and falls to the default as 0x08 + 0x84 = 0x8C, while Backspace stays 0x08.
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

// A BIOS key pair that the library reads back as `code`.
std::optional<zentrel::KeyPair> PairOf(uint16_t code) {
  switch (code) {
    case ZENTREL_KEY_ESC:
      return zentrel::KeyPair{0x01, 0x1B};
    case ZENTREL_KEY_CTRL_BACKSPACE:
      return zentrel::KeyPair{0x0E, 0x7F};
    case ZENTREL_KEY_BACKSPACE:
      return zentrel::KeyPair{0x0E, 0x08};
    case ZENTREL_KEY_TAB:
      return zentrel::KeyPair{0x0F, 0x09};
    case ZENTREL_KEY_CTRL_ENTER:
      return zentrel::KeyPair{0x1C, 0x0A};
    case ZENTREL_KEY_ENTER:
      return zentrel::KeyPair{0x1C, 0x0D};
    default:
      break;
  }
  if (code == 0 || code > ZENTREL_KEY_LAST_CHARACTER) return std::nullopt;
  // Code 0x84 itself still counts as a scan code: as a character it would be 0, which KeyCode
  // takes to mean no character.
  if (code <= ZENTREL_KEY_CHARACTER_BASE) return zentrel::KeyPair{static_cast<uint8_t>(code), 0};
  // Scan 0 matches none of KeyCode's special pairs, so even character 0x08 reads back as 0x8C and
  // not as Backspace.
  return zentrel::KeyPair{0, static_cast<uint8_t>(code - ZENTREL_KEY_CHARACTER_BASE)};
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

// At the end of input a key "waits", so that a loop that polls until a key comes goes on to read
// it and meets ZENTREL_KEY_END_OF_INPUT, rather than polling for ever.
extern "C" uint16_t KeyPressed(void) {
  try {
    const bool waiting = zentrel::CurrentPcServices().KeyWaiting();
    input_ended = false;
    return waiting ? 1 : 0;
  } catch (const zentrel::EndOfInput&) {
    input_ended = true;
    return 1;
  }
}

extern "C" uint16_t GetKeyWithin(uint16_t hundredths) {
  try {
    zentrel::KeyPair key{};
    const bool came = zentrel::CurrentPcServices().WaitForKeyWithin(hundredths, key);
    input_ended = false;
    if (!came) return ZENTREL_KEY_NONE;
    return KeyCode(key);
  } catch (const zentrel::EndOfInput&) {
    input_ended = true;
    return ZENTREL_KEY_END_OF_INPUT;
  }
}

extern "C" int ZentrelInputEnded(void) { return input_ended ? 1 : 0; }

// The flag reflects the wait GetKey has just made, so an end met by an earlier call cannot cause
// the throw.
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

// Gives 0 both when the code has no key pair and when StoreKey reports failure.
extern "C" int ZentrelQueueKey(uint16_t key_code) {
  const std::optional<zentrel::KeyPair> key = PairOf(key_code);
  return key && zentrel::CurrentPcServices().StoreKey(*key) ? 1 : 0;
}
