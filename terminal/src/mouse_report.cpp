#include "mouse_report.h"

#include <array>

namespace zentrel::terminal::detail {
namespace {

constexpr uint32_t kMotion = 32;
constexpr uint32_t kWheelOrMore = 64 | 128;  // the wheel, and buttons 8 to 11
constexpr uint32_t kNoButton = 3;
// The terminal's buttons 0 left, 1 middle, 2 right as the PC's bits.
constexpr std::array<uint16_t, 3> kPcBit = {1, 4, 2};
// Terminals report no farther than this; a larger number is garbage.
constexpr uint32_t kFarthest = 100000;

}  // namespace

MouseModes MouseModesFor(std::string_view xm) {
  const bool drag_only =
      xm.find("1002") != std::string_view::npos && xm.find("1003") == std::string_view::npos;
  const std::string tracking = drag_only ? "1002" : "1003";
  return {"\x1b[?" + tracking + "h\x1b[?1006h", "\x1b[?1006l\x1b[?" + tracking + "l"};
}

std::optional<MouseReport> MouseReportReader::Sgr(std::string_view parameters, char final) {
  if (final != 'M' && final != 'm') return std::nullopt;
  std::array<uint32_t, 3> numbers{};
  size_t field = 0;
  bool digits = false;
  for (const char c : parameters) {
    if (c == ';' && digits && field < 2) {
      ++field;
      digits = false;
    } else if (c >= '0' && c <= '9' && numbers[field] <= kFarthest) {
      numbers[field] = numbers[field] * 10 + static_cast<uint32_t>(c - '0');
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (field != 2 || !digits) return std::nullopt;
  return Take(numbers[0], final == 'm', numbers[1], numbers[2]);
}

std::optional<MouseReport> MouseReportReader::Legacy(std::string_view three) {
  if (three.size() != 3) return std::nullopt;
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(three[i])); };
  if (byte(0) < 32 || byte(1) < 33 || byte(2) < 33) return std::nullopt;
  const uint32_t code = byte(0) - 32;
  // The old form tells a release only as "no button", of whichever was down.
  const bool release = (code & (kMotion | kWheelOrMore)) == 0 && (code & 3) == kNoButton;
  return Take(code, release, byte(1) - 32, byte(2) - 32);
}

std::optional<MouseReport> MouseReportReader::Take(uint32_t code, bool release, uint32_t column,
                                                   uint32_t row) {
  if (column < 1 || row < 1 || column > kFarthest || row > kFarthest) return std::nullopt;
  if ((code & kWheelOrMore) != 0) return std::nullopt;
  const uint32_t button = code & 3;
  if (button == kNoButton) {
    // A move with none held, or a release of the old form: nothing is held now.
    if ((code & kMotion) != 0 || release) held_ = 0;
  } else if (release) {
    held_ &= static_cast<uint16_t>(~kPcBit[button]);
  } else {
    held_ |= kPcBit[button];  // a press, or a move with it held
  }
  return MouseReport{static_cast<int>(row - 1), static_cast<int>(column - 1), held_};
}

}  // namespace zentrel::terminal::detail
