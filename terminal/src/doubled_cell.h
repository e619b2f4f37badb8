// A PC cell two terminal columns wide, as the 40-column modes draw it: lines and blocks run on
// through the second column instead of breaking into dashes.
#pragma once

#include <cstdint>

namespace zentrel::terminal::detail {

struct GlyphPair {
  char32_t left;
  char32_t right;
  friend bool operator==(const GlyphPair&, const GlyphPair&) = default;
};

// The glyphs of the two columns of `character`: a box-drawing glyph with a line out to the right
// goes on with that line, a shade or block fills both, the left and right half blocks fill the
// column of their half; anything else is its glyph and a blank.
GlyphPair DoubledGlyphs(uint8_t character);

}  // namespace zentrel::terminal::detail
