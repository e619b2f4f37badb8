// The PC's character set as the adapters drew it: 256 glyphs of 8 x 16 pixels, one byte per row
// with the leftmost pixel in bit 7. The build generates the font from the Linux console's fonts.
#pragma once

#include <array>
#include <cstdint>

namespace zentrel::web::detail {

using Glyph = std::array<uint8_t, 16>;
using PcFont = std::array<Glyph, 256>;

extern const PcFont kPcFont;

}  // namespace zentrel::web::detail
