/*
 * Turns a key with its modifiers into the scan code and character a PC program reads, and finds
 * the key that types a given character. Both directions use one constant table with a row per key:
 * PairOf indexes it by the key's number, while TypingKeyOf searches its typing part. The index
 * only works while the rows stand in the order of Key, which is checked at compile time.
 */
#include <zentrel/vpc/pc_keyboard.h>

#include <array>

namespace zentrel::vpc {
namespace {

// Pairs as scan code << 8 | character; 0 where the combination gives no key.
struct PcKey {
  // The scan code can change with the modifier, so each state has a whole pair: F1 goes from 3Bh
  // to 54h, 5Eh and 68h. On the pad digits `plain` is the digit and `shift` the pair without one.
  uint16_t plain;
  uint16_t shift;
  uint16_t ctrl;
  uint16_t alt;
};

// Lookup goes by position; `key` is there so that InKeyOrder can check the position and
// TypingKeyOf can return it.
struct Row {
  Key key;
  PcKey pairs;
};

// A key that types `plain`, and `shifted` with Shift.
constexpr PcKey Typing(uint8_t scan, char plain, char shifted, uint16_t ctrl, uint16_t alt) {
  // The cast to uint8_t keeps a negative char from spreading its sign bits over the scan code.
  // Scan 1Eh with 'a' gives 1E61h, with 'A' 1E41h.
  const auto pair = [scan](char character) {
    return static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(character));
  };
  // The Ctrl and Alt pairs come in whole because they don't follow from the scan code: '1' has
  // scan code 02h but gives 7800h with Alt.
  return {pair(plain), pair(shifted), ctrl, alt};
}

// Every key, in the order of Key. Ctrl gives a control character only with the letters and a few
// others; Alt with a typing key gives its scan code alone, the digit row codes of its own.
constexpr Row kKeys[] = {
    {Key::kEsc, {0x011B, 0x011B, 0x011B, 0x0100}},
    {Key::kBackspace, {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {Key::kTab, {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {Key::kEnter, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {Key::kInsert, {0x5200, 0x5200, 0x9200, 0xA200}},
    {Key::kDelete, {0x5300, 0x5300, 0x9300, 0xA300}},
    {Key::kHome, {0x4700, 0x4700, 0x7700, 0x9700}},
    {Key::kEnd, {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {Key::kPageUp, {0x4900, 0x4900, 0x8400, 0x9900}},
    {Key::kPageDown, {0x5100, 0x5100, 0x7600, 0xA100}},
    {Key::kUp, {0x4800, 0x4800, 0x8D00, 0x9800}},
    {Key::kDown, {0x5000, 0x5000, 0x9100, 0xA000}},
    {Key::kLeft, {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {Key::kRight, {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {Key::kF1, {0x3B00, 0x5400, 0x5E00, 0x6800}},
    {Key::kF2, {0x3C00, 0x5500, 0x5F00, 0x6900}},
    {Key::kF3, {0x3D00, 0x5600, 0x6000, 0x6A00}},
    {Key::kF4, {0x3E00, 0x5700, 0x6100, 0x6B00}},
    {Key::kF5, {0x3F00, 0x5800, 0x6200, 0x6C00}},
    {Key::kF6, {0x4000, 0x5900, 0x6300, 0x6D00}},
    {Key::kF7, {0x4100, 0x5A00, 0x6400, 0x6E00}},
    {Key::kF8, {0x4200, 0x5B00, 0x6500, 0x6F00}},
    {Key::kF9, {0x4300, 0x5C00, 0x6600, 0x7000}},
    {Key::kF10, {0x4400, 0x5D00, 0x6700, 0x7100}},
    {Key::kF11, {0x8500, 0x8700, 0x8900, 0x8B00}},
    {Key::kF12, {0x8600, 0x8800, 0x8A00, 0x8C00}},
    {Key::kPad0, {0x5230, 0x5200, 0x9200, 0}},
    {Key::kPad1, {0x4F31, 0x4F00, 0x7500, 0}},
    {Key::kPad2, {0x5032, 0x5000, 0x9100, 0}},
    {Key::kPad3, {0x5133, 0x5100, 0x7600, 0}},
    {Key::kPad4, {0x4B34, 0x4B00, 0x7300, 0}},
    {Key::kPad5, {0x4C35, 0x4C00, 0x8F00, 0}},
    {Key::kPad6, {0x4D36, 0x4D00, 0x7400, 0}},
    {Key::kPad7, {0x4737, 0x4700, 0x7700, 0}},
    {Key::kPad8, {0x4838, 0x4800, 0x8D00, 0}},
    {Key::kPad9, {0x4939, 0x4900, 0x8400, 0}},
    {Key::kPadPoint, {0x532E, 0x5300, 0x9300, 0}},
    {Key::kPadSlash, {0x352F, 0x352F, 0x9500, 0xA400}},
    {Key::kPadStar, {0x372A, 0x372A, 0x9600, 0x3700}},
    {Key::kPadMinus, {0x4A2D, 0x4A2D, 0x8E00, 0x4A00}},
    {Key::kPadPlus, {0x4E2B, 0x4E2B, 0x9000, 0x4E00}},
    {Key::kPadEnter, {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},
    {Key::kSpace, {0x3920, 0x3920, 0x3920, 0x3920}},
    {Key::kDigit1, Typing(0x02, '1', '!', 0, 0x7800)},
    {Key::kDigit2, Typing(0x03, '2', '@', 0x0300, 0x7900)},
    {Key::kDigit3, Typing(0x04, '3', '#', 0, 0x7A00)},
    {Key::kDigit4, Typing(0x05, '4', '$', 0, 0x7B00)},
    {Key::kDigit5, Typing(0x06, '5', '%', 0, 0x7C00)},
    {Key::kDigit6, Typing(0x07, '6', '^', 0x071E, 0x7D00)},
    {Key::kDigit7, Typing(0x08, '7', '&', 0, 0x7E00)},
    {Key::kDigit8, Typing(0x09, '8', '*', 0, 0x7F00)},
    {Key::kDigit9, Typing(0x0A, '9', '(', 0, 0x8000)},
    {Key::kDigit0, Typing(0x0B, '0', ')', 0, 0x8100)},
    {Key::kMinus, Typing(0x0C, '-', '_', 0x0C1F, 0x8200)},
    {Key::kEquals, Typing(0x0D, '=', '+', 0, 0x8300)},
    {Key::kQ, Typing(0x10, 'q', 'Q', 0x1011, 0x1000)},
    {Key::kW, Typing(0x11, 'w', 'W', 0x1117, 0x1100)},
    {Key::kE, Typing(0x12, 'e', 'E', 0x1205, 0x1200)},
    {Key::kR, Typing(0x13, 'r', 'R', 0x1312, 0x1300)},
    {Key::kT, Typing(0x14, 't', 'T', 0x1414, 0x1400)},
    {Key::kY, Typing(0x15, 'y', 'Y', 0x1519, 0x1500)},
    {Key::kU, Typing(0x16, 'u', 'U', 0x1615, 0x1600)},
    {Key::kI, Typing(0x17, 'i', 'I', 0x1709, 0x1700)},
    {Key::kO, Typing(0x18, 'o', 'O', 0x180F, 0x1800)},
    {Key::kP, Typing(0x19, 'p', 'P', 0x1910, 0x1900)},
    {Key::kLeftBracket, Typing(0x1A, '[', '{', 0x1A1B, 0x1A00)},
    {Key::kRightBracket, Typing(0x1B, ']', '}', 0x1B1D, 0x1B00)},
    {Key::kA, Typing(0x1E, 'a', 'A', 0x1E01, 0x1E00)},
    {Key::kS, Typing(0x1F, 's', 'S', 0x1F13, 0x1F00)},
    {Key::kD, Typing(0x20, 'd', 'D', 0x2004, 0x2000)},
    {Key::kF, Typing(0x21, 'f', 'F', 0x2106, 0x2100)},
    {Key::kG, Typing(0x22, 'g', 'G', 0x2207, 0x2200)},
    {Key::kH, Typing(0x23, 'h', 'H', 0x2308, 0x2300)},
    {Key::kJ, Typing(0x24, 'j', 'J', 0x240A, 0x2400)},
    {Key::kK, Typing(0x25, 'k', 'K', 0x250B, 0x2500)},
    {Key::kL, Typing(0x26, 'l', 'L', 0x260C, 0x2600)},
    {Key::kSemicolon, Typing(0x27, ';', ':', 0, 0x2700)},
    {Key::kQuote, Typing(0x28, '\'', '"', 0, 0x2800)},
    {Key::kBackquote, Typing(0x29, '`', '~', 0, 0x2900)},
    {Key::kBackslash, Typing(0x2B, '\\', '|', 0x2B1C, 0x2B00)},
    {Key::kZ, Typing(0x2C, 'z', 'Z', 0x2C1A, 0x2C00)},
    {Key::kX, Typing(0x2D, 'x', 'X', 0x2D18, 0x2D00)},
    {Key::kC, Typing(0x2E, 'c', 'C', 0x2E03, 0x2E00)},
    {Key::kV, Typing(0x2F, 'v', 'V', 0x2F16, 0x2F00)},
    {Key::kB, Typing(0x30, 'b', 'B', 0x3002, 0x3000)},
    {Key::kN, Typing(0x31, 'n', 'N', 0x310E, 0x3100)},
    {Key::kM, Typing(0x32, 'm', 'M', 0x320D, 0x3200)},
    {Key::kComma, Typing(0x33, ',', '<', 0, 0x3300)},
    {Key::kPeriod, Typing(0x34, '.', '>', 0, 0x3400)},
    {Key::kSlash, Typing(0x35, '/', '?', 0, 0x3500)},
};

// Compares each row's place with its key's number. A row left out or swapped in the middle fails
// at the first key out of place, for example when row 5 holds key 6.
constexpr bool InKeyOrder() {
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if (static_cast<size_t>(kKeys[i].key) != i) return false;
  }
  // The loop can't notice rows missing at the end, so the count is checked too. Key::kSlash stands
  // here for the last key: a key added after it needs this line changed as well, or PairOf would
  // index past the table for it.
  return static_cast<size_t>(Key::kSlash) + 1 == std::size(kKeys);
}
static_assert(InKeyOrder(), "kKeys holds every key at its place");

constexpr uint8_t CharacterOf(uint16_t pair) { return static_cast<uint8_t>(pair & 0xFF); }

}  // namespace

std::optional<KeyPair> PairOf(KeyStroke stroke) {
  // There is no range check: the key must be one of the table's, and InKeyOrder makes its number
  // the row's index.
  const PcKey& key = kKeys[static_cast<size_t>(stroke.key)].pairs;
  const Modifiers held = stroke.modifiers;
  // One modifier decides, Alt before Ctrl before Shift, so Ctrl+Alt+Q gives the Alt pair 1000h.
  // Shift and Num Lock off cancel each other: pad 7 gives 4737h, the digit, with neither or both,
  // and 4700h with just one of them.
  const uint16_t pair = held.alt                          ? key.alt
                        : held.ctrl                       ? key.ctrl
                        : held.shift != held.num_lock_off ? key.shift
                                                          : key.plain;
  // Only a pair that is 0 as a whole means no key, as for Ctrl+1. A pair with character 0 is still
  // a key: Up gives scan code 48h and character 0.
  if (pair == 0) return std::nullopt;
  return KeyPair{static_cast<uint8_t>(pair >> 8), CharacterOf(pair)};
}

// The reverse of PairOf for typed characters: 'A' is found in the shift pair of kA, and comes back
// as that key with Shift.
KeyStroke TypingKeyOf(uint8_t c) {
  // Starting at kSpace passes over the pad and the editing keys, so '7' is found on the digit row
  // and '*' as Shift+8, not on the pad. It also means that Enter's 0Dh is not found and ends as a
  // space.
  for (size_t i = static_cast<size_t>(Key::kSpace); i < std::size(kKeys); ++i) {
    const PcKey& pairs = kKeys[i].pairs;
    // The plain pair is tried first, so a space, which is the same in both, comes back without
    // Shift.
    if (c == CharacterOf(pairs.plain)) return {kKeys[i].key};
    if (c == CharacterOf(pairs.shift)) return {kKeys[i].key, kShift};
  }
  return {Key::kSpace};  // not reached for printable ASCII: every character has its key
}

}  // namespace zentrel::vpc
