// The PC keyboard as its BIOS reports it (interrupt 16h, US layout): each key's pair alone, with
// Shift, with Ctrl and with Alt. Where the enhanced keyboard added a code for a combination the
// first keyboards lacked (Ctrl-Up, Alt-Enter, F11), that code is given; where the BIOS reports
// nothing at all (Ctrl-1, Alt with a keypad key, which composes a character), the pair is 0000.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <cstdint>
#include <optional>

namespace zentrel::terminal::detail {

using zentrel::KeyPair;

// Pairs as scan code << 8 | character; 0 where the combination gives no key.
struct PcKey {
  uint16_t plain;
  uint16_t shift;
  uint16_t ctrl;
  uint16_t alt;
};

// The modifiers held with a key. Alt wins over Ctrl and Ctrl over Shift, as in the BIOS.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The pair of `key` with `modifiers`; nothing where the BIOS reports none.
std::optional<KeyPair> PairOf(const PcKey& key, Modifiers modifiers);

namespace pc_keys {
inline constexpr PcKey kEsc = {0x011B, 0x011B, 0x011B, 0x0100};
inline constexpr PcKey kBackspace = {0x0E08, 0x0E08, 0x0E7F, 0x0E00};
inline constexpr PcKey kTab = {0x0F09, 0x0F00, 0x9400, 0xA500};
inline constexpr PcKey kEnter = {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};
// The editing keys of their own (the grey keys): Shift leaves them as they are.
inline constexpr PcKey kInsert = {0x5200, 0x5200, 0x9200, 0xA200};
inline constexpr PcKey kDelete = {0x5300, 0x5300, 0x9300, 0xA300};
inline constexpr PcKey kHome = {0x4700, 0x4700, 0x7700, 0x9700};
inline constexpr PcKey kEnd = {0x4F00, 0x4F00, 0x7500, 0x9F00};
inline constexpr PcKey kPageUp = {0x4900, 0x4900, 0x8400, 0x9900};
inline constexpr PcKey kPageDown = {0x5100, 0x5100, 0x7600, 0xA100};
inline constexpr PcKey kUp = {0x4800, 0x4800, 0x8D00, 0x9800};
inline constexpr PcKey kDown = {0x5000, 0x5000, 0x9100, 0xA000};
inline constexpr PcKey kLeft = {0x4B00, 0x4B00, 0x7300, 0x9B00};
inline constexpr PcKey kRight = {0x4D00, 0x4D00, 0x7400, 0x9D00};
// The keypad's 5 with Num Lock off.
inline constexpr PcKey kBegin = {0x4C00, 0x4C35, 0x8F00, 0};
inline constexpr PcKey kFunction[12] = {
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00},
};
}  // namespace pc_keys

// The typing key that gives the printable ASCII character `c`, and whether it takes Shift to.
// Pre: c is 20h to 7Eh.
struct TypedCharacter {
  PcKey key;
  bool shifted;
};
TypedCharacter TypingKeyOf(uint8_t c);

// The key a terminal reports by a kitty keyboard protocol number of its own (the keypad's keys,
// 57399 to 57427); nothing for the others.
std::optional<PcKey> KeypadKeyOf(uint32_t number);

}  // namespace zentrel::terminal::detail
