// The bytes the output writer sends, read back as a recorded stream: moves, attributes, the row
// end, the bottom right cell and the cursor, on terminals described by hand.
#include "output_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "cell_look.h"
#include "tty_modes.h"

namespace zentrel::terminal::detail {
namespace {

using zentrel::vpc::AdapterKind;

// What an xterm of today says of itself.
Capabilities Xterm() {
  Capabilities caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.home = "\x1b[H";
  caps.hpa = "\x1b[%i%p1%dG";
  caps.vpa = "\x1b[%i%p1%dd";
  caps.cr = "\r";
  caps.cuf1 = "\x1b[C";
  caps.cub1 = "\b";
  caps.cuf = "\x1b[%p1%dC";
  caps.cub = "\x1b[%p1%dD";
  caps.clear = "\x1b[H\x1b[2J";
  caps.bel = "\a";
  caps.sgr0 = "\x1b(B\x1b[m";
  caps.op = "\x1b[39;49m";
  caps.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.bold = "\x1b[1m";
  caps.smul = "\x1b[4m";
  caps.rmul = "\x1b[24m";
  caps.rev = "\x1b[7m";
  caps.civis = "\x1b[?25l";
  caps.cnorm = "\x1b[?12l\x1b[?25h";
  caps.cvvis = "\x1b[?12;25h";
  caps.smkx = "\x1b[?1h\x1b=";
  caps.rmkx = "\x1b[?1l\x1b>";
  caps.rmam = "\x1b[?7l";
  caps.smam = "\x1b[?7h";
  caps.am = caps.xenl = caps.msgr = true;
  caps.colors = 256;
  return caps;
}

const CellLook kGrey = LookOf(AdapterKind::kColour, 0x07);
const CellLook kWhiteOnBlue = LookOf(AdapterKind::kColour, 0x1F);

// A writer on an 80 x 25 terminal just cleared, its bytes so far dropped.
OutputWriter Cleared(const Capabilities& caps) {
  OutputWriter writer(caps);
  writer.SetSize({25, 80});
  writer.Clear();
  writer.Sent();
  return writer;
}

TEST(OutputWriter, OneChangedCellIsAMoveTheGlyphAndTheCursorBack) {
  OutputWriter writer = Cleared(Xterm());
  writer.PlaceCursor(5, 7, CursorShape::kUnderline);
  EXPECT_EQ(writer.bytes(), "\x1b[6;8H\x1b[?12l\x1b[?25h");
  writer.Sent();
  writer.Put(12, 40, U'A', kGrey);
  writer.PlaceCursor(5, 7, CursorShape::kUnderline);
  EXPECT_EQ(writer.bytes(), "\x1b[13;41H\x1b[38;5;248m\x1b[48;5;16mA\x1b[6;8H");
  writer.Sent();
  writer.PlaceCursor(5, 7, CursorShape::kUnderline);  // already there, already that shape
  EXPECT_EQ(writer.bytes(), "");
  writer.Put(0, 0, U'╔', kGrey);
  EXPECT_EQ(writer.bytes(), "\x1b[H\u2554");  // home, and the glyph in UTF-8
}

TEST(OutputWriter, MovesTakeTheShortestWay) {
  struct Case {
    int row, column;  // from (3, 10), where a write left the cursor
    const char* bytes;
  };
  const Case cases[] = {
      {3, 10, ""},         {3, 11, "\x1b[C"},  {3, 9, "\b"},        {3, 0, "\r"},
      {3, 40, "\x1b[41G"}, {7, 10, "\x1b[8d"}, {8, 2, "\x1b[9;3H"}, {0, 0, "\x1b[H"},
  };
  for (const Case& c : cases) {
    OutputWriter writer = Cleared(Xterm());
    writer.Put(3, 9, U'x', kGrey);
    writer.Sent();
    writer.Put(c.row, c.column, U'y', kGrey);
    EXPECT_EQ(writer.bytes(), std::string(c.bytes) + "y") << c.row << "," << c.column;
  }
}

TEST(OutputWriter, RowEndsCarryOnWithAutomaticMarginsAndNeedAMoveWithout) {
  struct Case {
    const char* name;
    bool am, xenl;
    const char* next_row;  // bytes before the glyph at the start of the next row
    const char* cursor;    // bytes that put the cursor there afterwards
  };
  const Case cases[] = {
      {"am and xenl", true, true, "", "\x1b[3;1H"},
      {"am alone", true, false, "", ""},
      {"no am", false, false, "\x1b[3;1H", "\x1b[3;1H"},
  };
  for (const Case& c : cases) {
    Capabilities caps = Xterm();
    caps.am = c.am;
    caps.xenl = c.xenl;
    OutputWriter writer = Cleared(caps);
    writer.PlaceCursor(0, 0, CursorShape::kUnderline);
    writer.Put(1, 78, U'a', kGrey);
    writer.Put(1, 79, U'b', kGrey);
    writer.Sent();
    // On a late-wrap terminal the cursor sits in column 79 or 80 until the next glyph comes;
    // only a move makes sure where it is.
    writer.PlaceCursor(2, 0, CursorShape::kUnderline);
    EXPECT_EQ(writer.bytes(), c.cursor) << c.name;

    writer = Cleared(caps);
    writer.PlaceCursor(0, 0, CursorShape::kUnderline);
    writer.Put(1, 79, U'b', kGrey);
    writer.Sent();
    writer.Put(2, 0, U'c', kGrey);
    EXPECT_EQ(writer.bytes(), std::string(c.next_row) + "c") << c.name;
  }
}

TEST(OutputWriter, AWholeScreenInOneLookIsOneMoveAndTheGlyphs) {
  OutputWriter writer = Cleared(Xterm());
  writer.PlaceCursor(5, 7, CursorShape::kUnderline);
  writer.Sent();
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) writer.Put(row, column, U'A', kWhiteOnBlue);
  }
  writer.PlaceCursor(5, 7, CursorShape::kUnderline);
  EXPECT_EQ(writer.bytes(),
            "\x1b[H\x1b[38;5;231m\x1b[48;5;19m" + std::string(2000, 'A') + "\x1b[6;8H");
}

TEST(OutputWriter, AttributesChangeOnlyWhereTheyDiffer) {
  struct Case {
    uint8_t from, to;
    const char* bytes;  // between the two glyphs
  };
  const Case cases[] = {
      {0x1F, 0x1F, ""},
      {0x1F, 0x1E, "\x1b[38;5;227m"},               // the foreground alone
      {0x1F, 0x2F, "\x1b[48;5;34m"},                // the background alone
      {0x1F, 0x07, "\x1b[38;5;248m\x1b[48;5;16m"},  // grey on black in explicit colours too
      {0x07, 0x87, ""},  // blink is the front end's own: the same colours
      {0x9F, 0x1F, ""},
  };
  for (const Case& c : cases) {
    OutputWriter writer = Cleared(Xterm());
    writer.Put(0, 0, U'a', LookOf(AdapterKind::kColour, c.from));
    writer.Sent();
    writer.Put(0, 1, U'b', LookOf(AdapterKind::kColour, c.to));
    EXPECT_EQ(writer.bytes(), std::string(c.bytes) + "b")
        << std::hex << int{c.from} << "->" << int{c.to};
  }
}

TEST(OutputWriter, BrownOnBlueAtEachColourDepth) {
  struct Case {
    int colors;
    bool rgb;
    const char* bytes;
  };
  const Case cases[] = {
      {16777216, true, "\x1b[38;2;170;85;0m\x1b[48;2;0;0;170m"},  // the adapter's own
      {256, true, "\x1b[38;2;170;85;0m\x1b[48;2;0;0;170m"},       // Tc on a 256-colour entry
      {256, false, "\x1b[38;5;130m\x1b[48;5;19m"},                // the nearest of the palette
      {16, false, "\x1b[33m\x1b[44m"},                            // the theme's yellow
  };
  for (const Case& c : cases) {
    Capabilities caps = Xterm();
    caps.colors = c.colors;
    caps.rgb = c.rgb;
    OutputWriter writer = Cleared(caps);
    writer.Put(0, 0, U'a', LookOf(AdapterKind::kColour, 0x16));
    EXPECT_EQ(writer.bytes(), std::string(c.bytes) + "a") << c.colors << (c.rgb ? " RGB" : "");
  }
}

TEST(OutputWriter, MonochromeAndEightColourLooks) {
  Capabilities eight = Xterm();
  eight.colors = 8;
  OutputWriter writer = Cleared(eight);
  writer.Put(0, 0, U'a', LookOf(AdapterKind::kColour, 0x1E));  // yellow: brown and bold
  EXPECT_EQ(writer.bytes(), "\x1b[33m\x1b[44m\x1b[1ma");

  Capabilities mono = Xterm();
  mono.colors = 0;
  writer = Cleared(mono);
  writer.Put(0, 0, U'a', LookOf(AdapterKind::kMonochrome, 0x01));
  writer.Put(0, 1, U'b', LookOf(AdapterKind::kMonochrome, 0x07));
  writer.Put(0, 2, U'c', LookOf(AdapterKind::kMonochrome, 0x70));
  EXPECT_EQ(writer.bytes(), "\x1b[4ma\x1b[24mb\x1b[7mc");
}

// Found by the renderer fuzzer: a VT100's rmul turns every attribute off, so a bold cell after a
// bold underlined one lost its bold.
TEST(OutputWriter, UnderlineOffThatTurnsAllOffIsAReset) {
  Capabilities vt100 = Xterm();
  vt100.colors = 0;
  vt100.sgr0 = "\x1b[m\x0f";
  vt100.rmul = "\x1b[m";
  OutputWriter writer = Cleared(vt100);
  writer.Put(0, 0, U'a', LookOf(AdapterKind::kMonochrome, 0x09));
  writer.Sent();
  writer.Put(0, 1, U'b', LookOf(AdapterKind::kMonochrome, 0x0F));
  EXPECT_EQ(writer.bytes(), "\x1b[m\x0f\x1b[1mb");
}

TEST(OutputWriter, TheBottomRightCellNeverScrolls) {
  struct Case {
    const char* name;
    bool xenl;
    bool margins_switch;
    const char* bytes;
  };
  const Case cases[] = {
      {"late wrap: written as any other", true, true, "\x1b[25;80H\x1b[38;5;248m\x1b[48;5;16mZ"},
      {"margins switched off around it", false, true,
       "\x1b[25;80H\x1b[38;5;248m\x1b[48;5;16m\x1b[?7lZ\x1b[?7h"},
      {"neither: left undrawn", false, false, ""},
  };
  for (const Case& c : cases) {
    Capabilities caps = Xterm();
    caps.xenl = c.xenl;
    if (!c.margins_switch) caps.rmam = caps.smam = "";
    OutputWriter writer = Cleared(caps);
    writer.Put(24, 79, U'Z', kGrey);
    EXPECT_EQ(writer.bytes(), c.bytes) << c.name;
    writer.Sent();
    writer.PlaceCursor(24, 78, CursorShape::kUnderline);  // no step back: not trusted after it
    EXPECT_EQ(writer.bytes().substr(0, 8), "\x1b[25;79H") << c.name;
  }
}

TEST(OutputWriter, CursorShapesAndLeaving) {
  OutputWriter writer = Cleared(Xterm());
  writer.PlaceCursor(-1, -1, CursorShape::kHidden);
  writer.PlaceCursor(-1, -1, CursorShape::kHidden);
  EXPECT_EQ(writer.bytes(), "\x1b[?25l");
  writer.Sent();
  writer.PlaceCursor(2, 0, CursorShape::kBlock);
  EXPECT_EQ(writer.bytes(), "\x1b[3d\x1b[?12l\x1b[?25h\x1b[?12;25h");
  writer.Sent();
  writer.PlaceCursor(2, 0, CursorShape::kUnderline);
  writer.PlaceCursor(2, 0, CursorShape::kBlock);
  EXPECT_EQ(writer.bytes(), "\x1b[?12l\x1b[?25h\x1b[?12;25h");
  writer.Sent();
  writer.Leave(4);
  EXPECT_EQ(writer.bytes(), "\x1b[?1l\x1b>\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[5;1H");
  writer.Sent();
  writer.Leave(25);  // below the last row: a new line at the bottom
  EXPECT_TRUE(writer.bytes().ends_with("\x1b[25;1H\r\n"));
}

// Found by the renderer fuzzer: where cvvis only changes the cursor's look, as on
// screen, a block cursor after a hidden one stayed hidden.
TEST(OutputWriter, ABlockCursorAfterAHiddenOneIsShown) {
  Capabilities caps = Xterm();
  caps.cnorm = "\x1b[34h\x1b[?25h";
  caps.cvvis = "\x1b[34l";
  OutputWriter writer = Cleared(caps);
  writer.PlaceCursor(-1, -1, CursorShape::kHidden);
  writer.Sent();
  writer.PlaceCursor(0, 0, CursorShape::kBlock);
  EXPECT_EQ(writer.bytes(), "\x1b[34h\x1b[?25h\x1b[34l");
}

TEST(OutputWriter, CursorStylesWhereTheTerminalHasThem) {
  Capabilities caps = Xterm();
  caps.ss = "\x1b[%p1%d q";
  caps.se = "\x1b[2 q";
  OutputWriter writer = Cleared(caps);
  writer.PlaceCursor(0, 0, CursorShape::kUnderline);
  EXPECT_EQ(writer.bytes(), "\x1b[?12l\x1b[?25h\x1b[3 q");
  writer.Sent();
  writer.PlaceCursor(0, 0, CursorShape::kBlock);  // already shown: the style alone
  EXPECT_EQ(writer.bytes(), "\x1b[1 q");
  writer.Sent();
  writer.PlaceCursor(0, 0, CursorShape::kHidden);
  writer.PlaceCursor(0, 0, CursorShape::kBlock);
  EXPECT_EQ(writer.bytes(), "\x1b[?25l\x1b[?12l\x1b[?25h\x1b[1 q");
  writer.Sent();
  writer.Leave(3);  // style 0, the terminal's own, where Se would leave a steady block
  EXPECT_EQ(writer.bytes(), "\x1b[?1l\x1b>\x1b(B\x1b[m\x1b[?12l\x1b[?25h\x1b[0 q\x1b[4;1H");
  caps.ss.clear();  // no style by number: Se is all there is
  EXPECT_TRUE(OutputWriter(caps).RestoreBytes().ends_with("\x1b[2 q"));
}

TEST(OutputWriter, WithoutSafeMovesAttributesGoOffBeforeAMove) {
  Capabilities caps = Xterm();
  caps.msgr = false;
  OutputWriter writer = Cleared(caps);
  writer.Put(0, 0, U'a', kWhiteOnBlue);
  writer.Sent();
  writer.Put(0, 5, U'b', kWhiteOnBlue);
  EXPECT_EQ(writer.bytes(), "\x1b[6Gb");  // colours are safe
  Capabilities mono = caps;
  mono.colors = 0;
  writer = Cleared(mono);
  writer.Put(0, 0, U'a', LookOf(AdapterKind::kMonochrome, 0x70));
  writer.Sent();
  writer.Put(0, 5, U'b', LookOf(AdapterKind::kMonochrome, 0x70));
  EXPECT_EQ(writer.bytes(), "\x1b(B\x1b[m\x1b[6G\x1b[7mb");
}

TEST(Capabilities, PaddingIsTakenOut) {
  EXPECT_EQ(WithoutPadding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  EXPECT_EQ(WithoutPadding("\x1b[m\x0f$<2*/>x"), "\x1b[m\x0fx");
  EXPECT_EQ(WithoutPadding("$<>$5$<x>"), "$<>$5$<x>");  // no delay, no padding
  EXPECT_EQ(Expand("\x1b[%i%p1%d;%p2%dH", 24, 79), "\x1b[25;80H");
}

// Expansions are kept for the next move, each for its own capability and arguments; one that
// sets a static variable expands anew.
TEST(Capabilities, ExpansionsKeptOnlyWhereTheyCannotChange) {
  const std::string cup = "\x1b[%i%p1%d;%p2%dH", hpa = "\x1b[%i%p1%dG";
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Expand(cup, 24, 79), "\x1b[25;80H");
    EXPECT_EQ(Expand(cup, 79, 24), "\x1b[80;25H");
    EXPECT_EQ(Expand(hpa, 24, 79), "\x1b[25G");
  }
  // Prints whether A was set before, then sets it.
  const std::string sets_a = "%?%gA%t1%e0%;%p1%PA";
  EXPECT_EQ(Expand(sets_a, 1), "0");
  EXPECT_EQ(Expand(sets_a, 1), "1");
}

TEST(TtyModes, KeysRawSignalsKept) {
  termios shell{};
  shell.c_iflag = ICRNL | IXON | BRKINT;
  shell.c_oflag = OPOST | ONLCR;
  shell.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
  const termios modes = ProgramModesOf(shell);
  EXPECT_EQ(modes.c_iflag, static_cast<tcflag_t>(BRKINT));
  EXPECT_EQ(modes.c_oflag, shell.c_oflag);
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
  EXPECT_NE(modes.c_lflag & ISIG, 0u);
  EXPECT_EQ(modes.c_cc[VMIN], 1);
  EXPECT_EQ(modes.c_cc[VTIME], 0);
}

}  // namespace
}  // namespace zentrel::terminal::detail
