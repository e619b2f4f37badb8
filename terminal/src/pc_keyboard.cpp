#include "pc_keyboard.h"

#include <array>

namespace zentrel::terminal::detail {
namespace {

struct TypingKey {
  uint8_t scan;
  char plain;
  char shifted;
  uint16_t ctrl;
  uint16_t alt;
};

// The keys that type a character, in scan code order. Ctrl gives a control character only with
// the letters and a few others; Alt gives the scan code alone, the digit row codes of its own.
constexpr std::array<TypingKey, 47> kTypingKeys = {{
    {0x02, '1', '!', 0, 0x7800},       {0x03, '2', '@', 0x0300, 0x7900},
    {0x04, '3', '#', 0, 0x7A00},       {0x05, '4', '$', 0, 0x7B00},
    {0x06, '5', '%', 0, 0x7C00},       {0x07, '6', '^', 0x071E, 0x7D00},
    {0x08, '7', '&', 0, 0x7E00},       {0x09, '8', '*', 0, 0x7F00},
    {0x0A, '9', '(', 0, 0x8000},       {0x0B, '0', ')', 0, 0x8100},
    {0x0C, '-', '_', 0x0C1F, 0x8200},  {0x0D, '=', '+', 0, 0x8300},
    {0x10, 'q', 'Q', 0x1011, 0x1000},  {0x11, 'w', 'W', 0x1117, 0x1100},
    {0x12, 'e', 'E', 0x1205, 0x1200},  {0x13, 'r', 'R', 0x1312, 0x1300},
    {0x14, 't', 'T', 0x1414, 0x1400},  {0x15, 'y', 'Y', 0x1519, 0x1500},
    {0x16, 'u', 'U', 0x1615, 0x1600},  {0x17, 'i', 'I', 0x1709, 0x1700},
    {0x18, 'o', 'O', 0x180F, 0x1800},  {0x19, 'p', 'P', 0x1910, 0x1900},
    {0x1A, '[', '{', 0x1A1B, 0x1A00},  {0x1B, ']', '}', 0x1B1D, 0x1B00},
    {0x1E, 'a', 'A', 0x1E01, 0x1E00},  {0x1F, 's', 'S', 0x1F13, 0x1F00},
    {0x20, 'd', 'D', 0x2004, 0x2000},  {0x21, 'f', 'F', 0x2106, 0x2100},
    {0x22, 'g', 'G', 0x2207, 0x2200},  {0x23, 'h', 'H', 0x2308, 0x2300},
    {0x24, 'j', 'J', 0x240A, 0x2400},  {0x25, 'k', 'K', 0x250B, 0x2500},
    {0x26, 'l', 'L', 0x260C, 0x2600},  {0x27, ';', ':', 0, 0x2700},
    {0x28, '\'', '"', 0, 0x2800},      {0x29, '`', '~', 0, 0x2900},
    {0x2B, '\\', '|', 0x2B1C, 0x2B00}, {0x2C, 'z', 'Z', 0x2C1A, 0x2C00},
    {0x2D, 'x', 'X', 0x2D18, 0x2D00},  {0x2E, 'c', 'C', 0x2E03, 0x2E00},
    {0x2F, 'v', 'V', 0x2F16, 0x2F00},  {0x30, 'b', 'B', 0x3002, 0x3000},
    {0x31, 'n', 'N', 0x310E, 0x3100},  {0x32, 'm', 'M', 0x320D, 0x3200},
    {0x33, ',', '<', 0, 0x3300},       {0x34, '.', '>', 0, 0x3400},
    {0x35, '/', '?', 0, 0x3500},
}};

constexpr PcKey kSpace = {0x3920, 0x3920, 0x3920, 0x3920};

// The keypad as the kitty protocol numbers it, from 57399: the digits and the point (Num Lock
// on, so Shift gives the editing key), the operators, Enter, equals and the separator (keys of
// the main keyboard on a PC), then the editing keys (Num Lock off, so Shift gives the digit).
constexpr std::array<PcKey, 29> kKeypad = {{
    {0x5230, 0x5200, 0x9200, 0},
    {0x4F31, 0x4F00, 0x7500, 0},
    {0x5032, 0x5000, 0x9100, 0},
    {0x5133, 0x5100, 0x7600, 0},
    {0x4B34, 0x4B00, 0x7300, 0},
    {0x4C35, 0x4C00, 0x8F00, 0},
    {0x4D36, 0x4D00, 0x7400, 0},
    {0x4737, 0x4700, 0x7700, 0},
    {0x4838, 0x4800, 0x8D00, 0},
    {0x4939, 0x4900, 0x8400, 0},
    {0x532E, 0x5300, 0x9300, 0},
    {0x352F, 0x352F, 0x9500, 0xA400},
    {0x372A, 0x372A, 0x9600, 0x3700},
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
    {0x0D3D, 0x0D2B, 0, 0x8300},
    {0x332C, 0x333C, 0, 0x3300},
    {0x4B00, 0x4B34, 0x7300, 0},
    {0x4D00, 0x4D36, 0x7400, 0},
    {0x4800, 0x4838, 0x8D00, 0},
    {0x5000, 0x5032, 0x9100, 0},
    {0x4900, 0x4939, 0x8400, 0},
    {0x5100, 0x5133, 0x7600, 0},
    {0x4700, 0x4737, 0x7700, 0},
    {0x4F00, 0x4F31, 0x7500, 0},
    {0x5200, 0x5230, 0x9200, 0},
    {0x5300, 0x532E, 0x9300, 0},
    pc_keys::kBegin,
}};
constexpr uint32_t kFirstKeypadNumber = 57399;

}  // namespace

std::optional<KeyPair> PairOf(const PcKey& key, Modifiers modifiers) {
  const uint16_t pair = modifiers.alt     ? key.alt
                        : modifiers.ctrl  ? key.ctrl
                        : modifiers.shift ? key.shift
                                          : key.plain;
  if (pair == 0) return std::nullopt;
  return KeyPair{static_cast<uint8_t>(pair >> 8), static_cast<uint8_t>(pair & 0xFF)};
}

TypedCharacter TypingKeyOf(uint8_t c) {
  if (c == ' ') return {kSpace, false};
  for (const TypingKey& key : kTypingKeys) {
    if (c != static_cast<uint8_t>(key.plain) && c != static_cast<uint8_t>(key.shifted)) continue;
    const auto pair = [&key](char character) {
      return static_cast<uint16_t>(key.scan << 8 | static_cast<uint8_t>(character));
    };
    return {{pair(key.plain), pair(key.shifted), key.ctrl, key.alt},
            c == static_cast<uint8_t>(key.shifted)};
  }
  return {kSpace, false};  // not reached for printable ASCII: every character has its key
}

std::optional<PcKey> KeypadKeyOf(uint32_t number) {
  if (number < kFirstKeypadNumber || number >= kFirstKeypadNumber + kKeypad.size()) {
    return std::nullopt;
  }
  return kKeypad[number - kFirstKeypadNumber];
}

}  // namespace zentrel::terminal::detail
