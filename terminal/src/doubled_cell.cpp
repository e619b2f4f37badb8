#include "doubled_cell.h"

#include <zentrel/screenlib/cp437.h>

#include <string_view>

namespace zentrel::terminal::detail {
namespace {

// Box-drawing characters with a single line out to the right: ─ ┌ └ ├ ┬ ┴ ┼ ╓ ╙ ╟ ╥ ╨ ╫.
constexpr std::string_view kSingleRight = "\xC4\xDA\xC0\xC3\xC2\xC1\xC5\xD6\xD3\xC7\xD2\xD0\xD7";
// With a double line out to the right: ═ ╔ ╚ ╠ ╦ ╩ ╬ ╒ ╘ ╞ ╤ ╧ ╪.
constexpr std::string_view kDoubleRight = "\xCD\xC9\xC8\xCC\xCB\xCA\xCE\xD5\xD4\xC6\xD1\xCF\xD8";
// Shades and blocks as wide as the cell: ░ ▒ ▓ █ ▄ ▀.
constexpr std::string_view kFullWidth = "\xB0\xB1\xB2\xDB\xDC\xDF";

bool In(std::string_view set, uint8_t character) {
  return set.find(static_cast<char>(character)) != std::string_view::npos;
}

}  // namespace

GlyphPair DoubledGlyphs(uint8_t character) {
  const char32_t glyph = kCp437[character];
  if (In(kSingleRight, character)) return {glyph, U'─'};
  if (In(kDoubleRight, character)) return {glyph, U'═'};
  if (In(kFullWidth, character)) return {glyph, glyph};
  if (character == 0xDD) return {U'█', U' '};  // ▌: the left half is the whole left column
  if (character == 0xDE) return {U' ', U'█'};  // ▐
  return {glyph, U' '};
}

}  // namespace zentrel::terminal::detail
