// Snapshots of the shown page: text, ANSI read back cell by cell, SVG, and the C buffer form.
#include <gtest/gtest.h>
#include <zentrel/screenlib/attribute_look.h>
#include <zentrel/screenlib/cp437.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/snapshot.h>
#include <zentrel/screenlib/video_state.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

using zentrel::vpc::AdapterKind;

// A newline ends a line and does not start another, so a page of 25 rows that each end in one
// gives 25 entries. An empty text gives none, and callers must not index the result then.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every character byte and every attribute somewhere on the page: cell i holds character
// i mod 256 and attribute (i / 256 + 7 × i) mod 256.
void FillEveryByte(VirtualScreen& screen) {
  // The cell count follows VideoCols, so the screen must be set up first: 2000 cells at 80
  // columns, 1000 at 40. Cell 300 gets character 44 and attribute (1 + 2100) mod 256 = 53. As 7 is
  // odd, each full run of 256 cells meets all 256 attributes, and the i / 256 term pairs them with
  // other characters in the next run.
  for (int i = 0; i < VideoCols * 25; ++i) {
    screen.At(static_cast<uint16_t>(i * 2)) = static_cast<uint8_t>(i);
    screen.At(static_cast<uint16_t>(i * 2 + 1)) = static_cast<uint8_t>(i / 256 + 7 * i);
  }
}

// Decodes UTF-8 without checking it, so the input must be whole and well formed. The tests compare
// glyphs with it rather than bytes, as one glyph can take up to four.
std::u32string Utf32(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift keeps the payload bits of the lead byte: 1Fh for two bytes, 0Fh for three, 07h for
    // four. E2 95 94 gives 2, then 95h, then 2554h, which is "╔".
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = code << 6 | (utf8[i + k] & 0x3F);
    out += code;
    i += length;
  }
  return out;
}

// An ANSI snapshot read back as a terminal would: the glyph and look of every cell.
struct ShownCell {
  char32_t glyph;
  CellLook look;
};
std::vector<std::vector<ShownCell>> ParseAnsi(const std::string& ansi) {
  std::vector<std::vector<ShownCell>> rows;
  for (const std::string& line : Lines(ansi)) {
    // Each line must end in a reset, which is four bytes long and is cut off below before the
    // cells are read.
    EXPECT_TRUE(line.ends_with("\x1b[0m")) << line;
    std::vector<ShownCell> row;
    CellLook look;
    const std::u32string text = Utf32(line.substr(0, line.size() - 4));
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != U'\x1b') {
        row.push_back({text[i], look});
        continue;
      }
      // A sequence replaces the whole look instead of adding to it, which fits snapshots whose
      // sequences begin with the reset 0. The look counts as coloured only if a colour number
      // follows.
      look = CellLook{};
      look.coloured = false;
      std::string parameters;
      // The loop stops on the m and the outer loop then steps past it, so no part of a sequence is
      // taken for a cell.
      for (i += 2; text[i] != U'm'; ++i) parameters += static_cast<char>(text[i]);  // past ESC [
      std::istringstream numbers(parameters);
      for (std::string item; std::getline(numbers, item, ';');) {
        const int number = std::stoi(item);
        // AnsiColourOf serves in both directions, because exchanging the red and blue bits twice
        // gives the first number again. Attribute colour 14 is written as 93, and 93 - 90 + 8 = 11
        // turns back into 14.
        if (number >= 30 && number <= 37) look.foreground = AnsiColourOf(number - 30);
        if (number >= 90 && number <= 97) look.foreground = AnsiColourOf(number - 90 + 8);
        if (number >= 40 && number <= 47) look.background = AnsiColourOf(number - 40);
        look.coloured |= number >= 30;
        look.bold |= number == 1;
        look.underline |= number == 4;
        look.blink |= number == 5;
        look.reverse |= number == 7;
        look.invisible |= number == 8;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

struct Screen {
  AdapterKind adapter;
  uint8_t mode;
  int columns;
};
// Between them these cover both widths and both adapters, and so both ways of reading an
// attribute.
const Screen kScreens[] = {
    {AdapterKind::kColour, 3, 80},
    {AdapterKind::kColour, 1, 40},
    {AdapterKind::kMonochrome, 7, 80},
};

TEST(Snapshot, TextHasEveryRowAndGlyphOfTheShownPage) {
  for (const Screen& s : kScreens) {
    VirtualScreen screen(s.adapter, s.mode);
    FillEveryByte(screen);
    const std::vector<std::string> lines = Lines(Snapshot(ZENTREL_SNAPSHOT_TEXT));
    ASSERT_EQ(lines.size(), 25u) << int{s.mode};
    for (int row = 0; row < 25; ++row) {
      std::u32string expected;
      for (int column = 0; column < s.columns; ++column) {
        // Repeats the numbering of FillEveryByte: row 3, column 20 of an 80-column page is cell
        // 260 and holds character 4.
        expected += kCp437[static_cast<uint8_t>(row * s.columns + column)];
      }
      EXPECT_EQ(Utf32(lines[row]), expected) << "mode " << int{s.mode} << " row " << row;
    }
  }
  VirtualScreen screen;
  FillRowCell(1, 1, 3, 0xC907);  // a glyph from above 80h, in three bytes of UTF-8
  screen.Char(4, 1) = 0x00;      // shown as a blank
  EXPECT_TRUE(Snapshot(ZENTREL_SNAPSHOT_TEXT).starts_with("╔╔╔ "));
}

TEST(Snapshot, AnsiReadsBackToTheGlyphAndLookOfEveryCell) {
  for (const Screen& s : kScreens) {
    VirtualScreen screen(s.adapter, s.mode);
    FillEveryByte(screen);
    const auto rows = ParseAnsi(Snapshot(ZENTREL_SNAPSHOT_ANSI));
    // The row and column counts are asserted before the cells are indexed, so a short snapshot
    // ends the test instead of reading past the end.
    ASSERT_EQ(rows.size(), 25u);
    const bool monochrome = s.adapter == AdapterKind::kMonochrome;
    for (int row = 0; row < 25; ++row) {
      ASSERT_EQ(rows[row].size(), static_cast<size_t>(s.columns)) << row;
      for (int column = 0; column < s.columns; ++column) {
        const uint8_t attribute = screen.Attr(column + 1, row + 1);
        const CellLook look = LookOf(monochrome, attribute);
        const ShownCell& cell = rows[row][column];
        // A hidden cell must come out as a space, or its character could still be read or copied
        // from the terminal.
        const char32_t glyph = look.invisible ? U' ' : kCp437[screen.Char(column + 1, row + 1)];
        ASSERT_EQ(cell.glyph, glyph) << "mode " << int{s.mode} << " cell " << column << "," << row;
        ASSERT_EQ(cell.look, look) << "mode " << int{s.mode} << " attribute " << int{attribute};
      }
    }
  }
}

TEST(Snapshot, AnsiSequencesOnlyWhereTheLookChanges) {
  VirtualScreen screen;
  FillRowCell(1, 1, 2, 0x419E);  // blinking yellow on blue
  // Fills the rest of the row with one look, so that exactly two sequences and the closing reset
  // are due. Attribute 07h gives 37 and 40, and 9Eh above gives 93, 44 and 5.
  FillRowCell(3, 1, 78, 0x2007);
  const std::string first_row = Lines(Snapshot(ZENTREL_SNAPSHOT_ANSI))[0];
  EXPECT_EQ(first_row, "\x1b[0;93;44;5mAA\x1b[0;37;40m" + std::string(78, ' ') + "\x1b[0m");

  VirtualScreen mono(AdapterKind::kMonochrome, 7);
  FillRowCell(1, 1, 1, 0x4101);  // underlined
  FillRowCell(2, 1, 1, 0x4270);  // reverse
  FillRowCell(3, 1, 1, 0x438F);  // blinking bold
  FillRowCell(4, 1, 1, 0x4400);  // hidden
  EXPECT_TRUE(Snapshot(ZENTREL_SNAPSHOT_ANSI)
                  .starts_with("\x1b[0;4mA\x1b[0;7mB\x1b[0;1;5mC\x1b[0;8m \x1b[0m "));
}

TEST(Snapshot, FollowsThePageTheBiosShows) {
  VirtualScreen screen(AdapterKind::kColour, 1);  // 40 columns: pages of 2 KiB
  // The page is switched on the PC and not through SetVideoPage, so the snapshot has to go by what
  // the BIOS shows.
  screen.pc().ShowPage(2);
  // Colour text starts 8000h into the video memory, and page 2 lies two pages of 800h bytes beyond
  // it, at 9000h.
  screen.pc().VideoMemory()[0x8000 + 2 * 0x800] = 'P';
  EXPECT_EQ(Lines(Snapshot(ZENTREL_SNAPSHOT_TEXT))[0], "P" + std::string(39, ' '));

  screen.pc().SetVideoMode(4);  // graphics: no text page
  EXPECT_EQ(Snapshot(ZENTREL_SNAPSHOT_TEXT), "");
  EXPECT_EQ(Snapshot(ZENTREL_SNAPSHOT_SVG), "");
}

TEST(Snapshot, LeavesThePcAsItWas) {
  VirtualScreen screen;
  // Clock, port reads and pointer hides are compared with their values before the snapshot, since
  // setting up the screen may already have moved them.
  const uint64_t clock = screen.pc().beam().clock();
  const uint64_t port_reads = screen.pc().port_reads();
  const uint32_t hides = screen.pc().mouse().hides;
  Snapshot(ZENTREL_SNAPSHOT_SVG);
  EXPECT_EQ(screen.pc().beam().clock(), clock);
  EXPECT_EQ(screen.pc().beam().snow(), 0u);
  EXPECT_EQ(screen.pc().port_reads(), port_reads);
  EXPECT_EQ(screen.pc().mouse().hides, hides);
  EXPECT_EQ(screen.pc().interrupt_disables(), 0u);
}

TEST(Snapshot, SvgPaintsColoursBlinkAndTheMonochromeEffects) {
  VirtualScreen screen;
  FillRowCell(1, 1, 2, 0x3C9E);  // "<<" blinking yellow on blue
  FillRowCell(3, 1, 1, 0x2660);  // "&" black on brown
  FillRowCell(4, 1, 1, 0x4111);  // blue on blue: nothing to draw
  const std::string colour = Snapshot(ZENTREL_SNAPSHOT_SVG);
  EXPECT_TRUE(colour.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\""));
  // A cell is 9 by 16 units, so the two blue cells share one rectangle 18 wide and the brown cell
  // starts at x 18.
  EXPECT_NE(colour.find("<rect x=\"0\" y=\"0\" width=\"18\" height=\"16\" fill=\"#0000AA\"/>"),
            std::string::npos);
  EXPECT_NE(colour.find("<rect x=\"18\" y=\"0\" width=\"9\" height=\"16\" fill=\"#AA5500\"/>"),
            std::string::npos);
  // Cells of one look share a group, but each glyph has its own x, which keeps the columns in line
  // whatever the width of the font.
  EXPECT_NE(colour.find("<g transform=\"translate(0 12)\" fill=\"#FFFF55\" class=\"b\">"
                        "<text x=\"0\">&lt;</text><text x=\"9\">&lt;</text></g>"),
            std::string::npos);
  EXPECT_NE(colour.find("fill=\"#000000\"><text x=\"18\">&amp;</text></g>"), std::string::npos);
  // Text in the colour of its own background is left out altogether, not painted invisibly.
  EXPECT_EQ(colour.find(">A</text>"), std::string::npos);
  EXPECT_TRUE(colour.ends_with("</svg>\n"));

  VirtualScreen mono(AdapterKind::kMonochrome, 7);
  FillRowCell(1, 1, 2, 0x4109);  // bold underline
  FillRowCell(3, 1, 1, 0x4270);  // reverse
  FillRowCell(4, 1, 1, 0x4388);  // hidden
  const std::string monochrome = Snapshot(ZENTREL_SNAPSHOT_SVG);
  EXPECT_NE(monochrome.find("fill=\"#FFFFFF\"><text x=\"0\">A</text><text x=\"9\">A</text></g>"),
            std::string::npos);
  // The underline is a rectangle of its own, one unit high at y 14, drawn across both cells of the
  // run.
  EXPECT_NE(monochrome.find("<rect x=\"0\" y=\"14\" width=\"18\" height=\"1\" fill=\"#FFFFFF\"/>"),
            std::string::npos);
  EXPECT_NE(monochrome.find("<rect x=\"18\" y=\"0\" width=\"9\" height=\"16\" fill=\"#AAAAAA\"/>"),
            std::string::npos);
  EXPECT_NE(monochrome.find("fill=\"#000000\"><text x=\"18\">B</text></g>"), std::string::npos);
  EXPECT_EQ(monochrome.find(">C</text>"), std::string::npos);

  VirtualScreen wide(AdapterKind::kColour, 1);
  const std::string forty = Snapshot(ZENTREL_SNAPSHOT_SVG);
  EXPECT_TRUE(forty.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\""));
  // 40 cells of 9 units are 360 wide, so doubling them sideways fills the same 720 as 80 columns.
  EXPECT_NE(forty.find("<g transform=\"scale(2 1)\">"), std::string::npos);
}

TEST(Snapshot, CFormWritesIntoTheCallersBufferAsSnprintfDoes) {
  VirtualScreen screen;
  FillRowCell(1, 1, 2000, 0xC907);
  const std::string whole = Snapshot(ZENTREL_SNAPSHOT_TEXT);
  // Each of the 25 rows has 80 glyphs of three bytes and a newline, 241 bytes, which makes 6025.
  ASSERT_EQ(whole.size(), 25u * (80 * 3 + 1));
  // With no buffer and size 0 the call only reports the length, without the closing zero; a caller
  // adds 1 for it, as below.
  EXPECT_EQ(ZentrelSnapshot(ZENTREL_SNAPSHOT_TEXT, nullptr, 0), whole.size());

  std::vector<char> buffer(whole.size() + 1, 'x');
  EXPECT_EQ(ZentrelSnapshot(ZENTREL_SNAPSHOT_TEXT, buffer.data(), buffer.size()), whole.size());
  EXPECT_EQ(std::string(buffer.data()), whole);

  char small[8];
  std::memset(small, 'x', sizeof small);
  // The result is the full length even when the text is cut, so a result of at least the buffer
  // size tells the caller that it did not fit.
  EXPECT_EQ(ZentrelSnapshot(ZENTREL_SNAPSHOT_TEXT, small, 5), whole.size());
  EXPECT_STREQ(small, "╔\xE2");  // cut after 4 bytes, even inside a glyph
  // The fill of x shows that nothing is written beyond the five bytes the call was told of.
  EXPECT_EQ(small[5], 'x');

  // An unknown format returns 0 and still ends the buffer with a zero, so the caller never sees
  // the old contents.
  EXPECT_EQ(ZentrelSnapshot(static_cast<ZentrelSnapshotFormat>(9), small, sizeof small), 0u);
  EXPECT_STREQ(small, "");
}

}  // namespace
}  // namespace zentrel::testing
