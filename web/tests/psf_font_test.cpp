/*
 * Tests ReadPsf on small fonts built in memory. Psf2 and Psf1 describe the same two glyphs in the
 * two versions, so one set of expectations serves both. The refusal cases are those same fonts
 * with a byte changed or the end cut off, each checked for its exact reason.
 */
#include "psf_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zentrel::web::detail {
namespace {

void Le32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A version 2 font of two 8 x 2 glyphs: the first draws 'A' and, in a sequence, nothing more;
// the second draws U+263A and U+00E9.
std::vector<uint8_t> Psf2() {
  std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  // After the magic: version, header size, flags, glyph count, bytes per glyph, height and width.
  for (uint32_t value : {0u, 32u, 1u, 2u, 2u, 2u, 8u}) Le32(out, value);
  out.insert(out.end(), {0x11, 0x22, 0x33, 0x44});
  out.insert(out.end(), {'A', 0xFE, 'B', 'C', 0xFF});
  out.insert(out.end(), {0xE2, 0x98, 0xBA, 0xC3, 0xA9, 0xFF});
  return out;
}

// The same in version 1, whose glyphs are 8 wide and whose table is 16-bit.
std::vector<uint8_t> Psf1() {
  std::vector<uint8_t> out = {0x36, 0x04, 0x02, 2};
  std::vector<uint8_t> glyphs(256 * 2, 0);
  glyphs[0] = 0x11;
  // Row 1 of glyph 1: 1 * 2 + 1 = 3.
  glyphs[3] = 0x44;
  out.insert(out.end(), glyphs.begin(), glyphs.end());
  for (uint16_t value : {uint16_t{'A'}, uint16_t{0xFFFE}, uint16_t{'B'}, uint16_t{0xFFFF},
                         uint16_t{0x263A}, uint16_t{0xE9}, uint16_t{0xFFFF}}) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
  }
  // Version 1 has at least 256 glyphs, so each of the other 254 needs its end mark, or the table
  // would count as cut short.
  for (int glyph = 2; glyph < 256; ++glyph) out.insert(out.end(), {0xFF, 0xFF});
  return out;
}

TEST(PsfFont, GlyphsAreFoundByTheirCodePoints) {
  for (const std::vector<uint8_t>& bytes : {Psf2(), Psf1()}) {
    std::string error;
    const std::optional<PsfFont> font = ReadPsf(bytes, error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->width, 8);
    EXPECT_EQ(font->height, 2);
    EXPECT_EQ(font->glyph_of.at(U'A'), 0u);
    EXPECT_EQ(font->glyph_of.at(U'☺'), 1u);
    EXPECT_EQ(font->glyph_of.at(U'é'), 1u);
    EXPECT_EQ(font->glyph_of.count(U'B'), 0u);  // only in a sequence
    // The last row of the second glyph shows that the step from glyph to glyph is right.
    EXPECT_EQ(font->Glyph(1)[1], 0x44);
  }
}

TEST(PsfFont, BrokenFontsAreRefusedWithTheirReason) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<uint8_t> no_table = Psf2();
  // The low byte of the flags, which holds the table bit.
  no_table[12] = 0;
  std::vector<uint8_t> odd_size = Psf2();
  odd_size[20] = 3;  // bytes per glyph that do not fit its rows
  const std::vector<uint8_t> whole = Psf2();
  // The 32 bytes of the header and only the first of the two glyphs.
  const std::vector<uint8_t> cut_glyphs(whole.begin(), whole.begin() + 34);
  const std::vector<uint8_t> cut_table(whole.begin(), whole.end() - 1);
  const std::vector<uint8_t> whole1 = Psf1();
  // Leaves half of the last 16-bit end mark.
  const std::vector<uint8_t> cut_table1(whole1.begin(), whole1.end() - 1);
  const Case cases[] = {
      {{}, "not a PSF font"},
      {{'P', 'S', 'F', '!'}, "not a PSF font"},
      {no_table, "no Unicode table"},
      {odd_size, "unsupported glyph size"},
      {cut_glyphs, "cut short in its glyphs"},
      {cut_table, "cut short in its Unicode table"},
      {cut_table1, "cut short in its Unicode table"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadPsf(c.bytes, error));
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
}  // namespace zentrel::web::detail
