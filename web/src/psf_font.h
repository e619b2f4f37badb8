// Console fonts in the PSF formats (versions 1 and 2) with their Unicode tables, as the Linux
// console keeps them: the glyphs of a font by the code points they draw.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentrel::web::detail {

struct PsfFont {
  int width = 0;   // pixels; each glyph row takes (width + 7) / 8 bytes, leftmost pixel high
  int height = 0;  // rows of a glyph
  std::vector<uint8_t> glyphs;                      // the glyphs one after another
  std::unordered_map<char32_t, uint32_t> glyph_of;  // the first glyph that draws a code point

  // The rows of a glyph. Pre: index is below the font's glyph count.
  std::span<const uint8_t> Glyph(uint32_t index) const;
};

// The font in `bytes`, or nothing (with the reason in `error`) when they are not a PSF font with
// a Unicode table, or are cut short. A glyph's extra code point sequences are skipped.
std::optional<PsfFont> ReadPsf(std::span<const uint8_t> bytes, std::string& error);

}  // namespace zentrel::web::detail
