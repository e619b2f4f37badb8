/*
 * Turns the bytes of a console font into a PsfFont. ReadPsf recognises the version by its magic
 * bytes, reads the header into one set of locals, and from there checks and copies the glyphs the
 * same way for both versions. What follows the glyphs goes to ReadTable1 or ReadTable2, which walk
 * it glyph by glyph and fill glyph_of through Note. The tables carry no glyph numbers, so an entry
 * belongs to a glyph purely by its position.
 */
#include "psf_font.h"

#include <algorithm>
#include <iterator>

namespace zentrel::web::detail {
namespace {

constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint8_t kPsf1HasSequences = 0x04;
constexpr uint32_t kPsf2HasTable = 0x01;

// Reads a little-endian number. The top byte is widened to unsigned before its shift, as a byte
// promoted to int could reach the sign bit. The caller makes sure that four bytes are there.
uint32_t Le32(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void Note(PsfFont& font, char32_t code_point, uint32_t glyph) {
  font.glyph_of.emplace(code_point, glyph);  // the first glyph that claims it stays
}

// Version 1: per glyph, 16-bit code points up to FFFFh, sequences after FFFEh.
bool ReadTable1(std::span<const uint8_t> table, uint32_t count, PsfFont& font) {
  size_t at = 0;
  for (uint32_t glyph = 0; glyph < count; ++glyph) {
    // Starts afresh for each glyph: once a sequence begins, the rest of that glyph's entry is
    // passed over up to its end mark.
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > table.size()) return false;
      const uint16_t value = static_cast<uint16_t>(table[at] | table[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE)
        in_sequence = true;
      else if (!in_sequence)
        Note(font, value, glyph);
    }
  }
  return true;
}

// Version 2: per glyph, UTF-8 code points up to FFh, sequences after FEh.
bool ReadTable2(std::span<const uint8_t> table, uint32_t count, PsfFont& font) {
  size_t at = 0;
  for (uint32_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at >= table.size()) return false;
      const uint8_t lead = table[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (at + length > table.size()) return false;
      // The mask drops the length bits of the lead byte, and each later byte adds six bits. E2 98
      // BA gives 2h, then 98h, then 263Ah.
      char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
      for (int i = 1; i < length; ++i) code_point = code_point << 6 | (table[at + i] & 0x3F);
      at += length;
      if (!in_sequence) Note(font, code_point, glyph);
    }
  }
  return true;
}

}  // namespace

// The view points into `glyphs` and copies nothing, so it lasts only as long as that vector is
// left alone.
std::span<const uint8_t> PsfFont::Glyph(uint32_t index) const {
  const size_t size = static_cast<size_t>((width + 7) / 8) * height;
  return std::span<const uint8_t>(glyphs).subspan(index * size, size);
}

std::optional<PsfFont> ReadPsf(std::span<const uint8_t> bytes, std::string& error) {
  PsfFont font;
  uint32_t count = 0;
  size_t glyphs_at = 0;
  bool has_table = false;
  bool version1 = false;
  if (bytes.size() >= 4 && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1]) {
    version1 = true;
    count = (bytes[2] & kPsf1Has512) != 0 ? 512 : 256;
    // Either bit means that a table follows the glyphs.
    has_table = (bytes[2] & (kPsf1HasTable | kPsf1HasSequences)) != 0;
    font.width = 8;
    font.height = bytes[3];
    glyphs_at = 4;
  } else if (bytes.size() >= 32 &&
             std::equal(std::begin(kPsf2Magic), std::end(kPsf2Magic), bytes.begin())) {
    glyphs_at = Le32(bytes, 8);
    has_table = (Le32(bytes, 12) & kPsf2HasTable) != 0;
    count = Le32(bytes, 16);
    const uint32_t glyph_bytes = Le32(bytes, 20);
    // A value too large for int turns negative here and is refused below.
    font.height = static_cast<int>(Le32(bytes, 24));
    font.width = static_cast<int>(Le32(bytes, 28));
    if (font.width <= 0 || font.width > 64 || font.height <= 0 || font.height > 64 ||
        glyph_bytes != static_cast<uint32_t>((font.width + 7) / 8 * font.height) || count > 65536) {
      error = "unsupported glyph size";
      return std::nullopt;
    }
  } else {
    error = "not a PSF font";
    return std::nullopt;
  }
  // Only version 1 can get here with no rows.
  if (font.height == 0) {
    error = "unsupported glyph size";
    return std::nullopt;
  }
  const size_t size = static_cast<size_t>((font.width + 7) / 8) * font.height * count;
  // The offset is compared first so that the subtraction cannot wrap around.
  if (glyphs_at > bytes.size() || bytes.size() - glyphs_at < size) {
    error = "cut short in its glyphs";
    return std::nullopt;
  }
  if (!has_table) {
    error = "no Unicode table";
    return std::nullopt;
  }
  font.glyphs.assign(bytes.begin() + glyphs_at, bytes.begin() + glyphs_at + size);
  const std::span<const uint8_t> table = bytes.subspan(glyphs_at + size);
  if (!(version1 ? ReadTable1(table, count, font) : ReadTable2(table, count, font))) {
    error = "cut short in its Unicode table";
    return std::nullopt;
  }
  return font;
}

}  // namespace zentrel::web::detail
