// The mouse as a terminal reports it: the modes that ask for reports, and the reports themselves
// in the SGR form (CSI < code ; column ; row M for a press or a move, m for a release) or the old
// one (CSI M and three bytes, where a terminal ignores the SGR mode), turned into the buttons a
// PC's mouse has held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrel::terminal::detail {

// Where the mouse is on the terminal (0-based) and the PC's buttons held there: bit 0 left,
// bit 1 right, bit 2 middle.
struct MouseReport {
  int row;
  int column;
  uint16_t buttons;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// The bytes that switch the terminal's mouse reports on and off.
struct MouseModes {
  std::string enter;
  std::string leave;
};

// SGR reports (1006) of every move (1003), or only of moves with a button held (1002) where the
// terminal's entry names that mode in its XM capability (`xm`, may be empty) and not 1003.
MouseModes MouseModesFor(std::string_view xm);

// Follows the buttons through the reports, each of which tells of one button.
class MouseReportReader {
 public:
  // The report in the parameters (after the '<' marker) and final byte of an SGR sequence;
  // nothing for a garbled one and for the wheel and the buttons beyond the third, which a PC's
  // mouse lacks.
  std::optional<MouseReport> Sgr(std::string_view parameters, char final);
  // The report in the three bytes after CSI M.
  std::optional<MouseReport> Legacy(std::string_view three);

 private:
  std::optional<MouseReport> Take(uint32_t code, bool release, uint32_t column, uint32_t row);
  uint16_t held_ = 0;
};

}  // namespace zentrel::terminal::detail
