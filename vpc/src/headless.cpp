// The headless virtual PC from C.
#include <zentrel/screenlib/key_codes.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/vpc/headless.h>
#include <zentrel/vpc/virtual_pc.h>

#include <optional>

namespace {

// A BIOS key pair that the library reads back as `code`.
std::optional<zentrel::KeyPair> PairOf(uint16_t code) {
  // Named keys are matched before the ranges below, so each gets its own pair whichever range its
  // value falls in.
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
  // A code up to and including the base becomes a scan code with character 0, an extended key. A
  // higher one becomes a character with scan code 0: base + 65 gives {0, 65}.
  if (code <= ZENTREL_KEY_CHARACTER_BASE) return zentrel::KeyPair{static_cast<uint8_t>(code), 0};
  return zentrel::KeyPair{0, static_cast<uint8_t>(code - ZENTREL_KEY_CHARACTER_BASE)};
}

}  // namespace

// Returns 1 once the key is in the FIFO, and 0 when the current services are not a VirtualPc or
// the code has no pair.
extern "C" int ZentrelQueueKey(uint16_t key_code) {
  auto* pc = dynamic_cast<zentrel::vpc::VirtualPc*>(&zentrel::CurrentPcServices());
  const std::optional<zentrel::KeyPair> key = PairOf(key_code);
  if (pc == nullptr || !key) return 0;
  pc->keyboard().Push(*key);
  return 1;
}
