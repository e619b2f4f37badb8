// The timed block-operation screens: each clears the screen, times N calls of one library routine
// with a value that changes every repetition, and reports the total and the average.
#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/save_restore.h>
#include <zentrel/screenlib/scroll.h>
#include <zentrel/screenlib/video_state.h>

#include <array>

#include "common.h"
#include "screens.h"
#include "timing.h"

namespace scrtest {
namespace {

// The values of repetition i: background i (only the low byte counts, so 16 wraps to 00h), the
// letters from 'A', a letter in attribute i, and a letter on background i.
uint16_t AttrValue(uint16_t i) { return static_cast<uint16_t>(i * 16); }
uint16_t CharValue(uint16_t i) { return static_cast<uint16_t>(0x40 + i); }
uint16_t CellValue(uint16_t i) { return static_cast<uint16_t>((0x40 + i) * 256 + i); }
uint16_t ColouredCellValue(uint16_t i) { return static_cast<uint16_t>((0x40 + i) * 256 + i * 16); }

using Image = std::array<uint8_t, 4000>;

void NoStep(uint16_t /*i*/) {}

void BeginTimingTest() {
  ClearScreen();
  ResetTimer();
}

// For i = 1 to `times`: prepare(i), the timed call(i), follow_up(i); then the report.
template <typename Prepare, typename Call, typename FollowUp = void (*)(uint16_t)>
void RepeatTimed(int16_t times, Prepare&& prepare, Call&& call, FollowUp&& follow_up = NoStep) {
  for (uint16_t i = 1; i <= static_cast<uint16_t>(times); ++i) {
    prepare(i);
    TimeOneCall([&] { call(i); });
    follow_up(i);
  }
  ShowTiming(times);
}

// Every cell of screen row r (from 0) holds the character 40h + r in attribute r.
Image ScrollPattern() {
  Image pattern{};
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      pattern[(80 * row + column) * 2] = static_cast<uint8_t>(0x40 + row);
      pattern[(80 * row + column) * 2 + 1] = static_cast<uint8_t>(row);
    }
  }
  return pattern;
}

// Each repetition puts the pattern back and waits for a key, scrolls the page by i, and waits
// again: the keys are outside the timed interval.
template <typename Scroll>
void RunScrollTest(Scroll scroll) {
  BeginTimingTest();
  const Image pattern = ScrollPattern();
  RepeatTimed(
      15,
      [&](uint16_t) {
        PutScrn(1, 1, 2000, pattern.data());
        WaitForKey();
      },
      [&](uint16_t i) { scroll(1, 1, 80, 25, TextAttr, i); }, [](uint16_t) { WaitForKey(); });
}

}  // namespace

void TestFillColAttr() {
  BeginTimingTest();
  RepeatTimed(80, NoStep, [](uint16_t i) { FillColAttr(i, 1, 25, AttrValue(i)); });
}

void TestFillColCell() {
  BeginTimingTest();
  RepeatTimed(80, NoStep, [](uint16_t i) { FillColCell(i, 1, 25, CellValue(i)); });
}

void TestFillColChar() {
  BeginTimingTest();
  RepeatTimed(80, NoStep, [](uint16_t i) { FillColChar(i, 1, 25, CharValue(i)); });
}

void TestFillFrameAttr() {
  BeginTimingTest();
  RepeatTimed(15, NoStep, [](uint16_t i) { FillFrameAttr(1, 1, 80, 25, AttrValue(i)); });
}

void TestFillFrameCell() {
  BeginTimingTest();
  RepeatTimed(15, NoStep, [](uint16_t i) { FillFrameCell(1, 1, 80, 25, CellValue(i)); });
}

void TestFillFrameChar() {
  BeginTimingTest();
  RepeatTimed(15, NoStep, [](uint16_t i) { FillFrameChar(1, 1, 80, 25, CharValue(i)); });
}

void TestFillRowAttr() {
  BeginTimingTest();
  RepeatTimed(15, NoStep, [](uint16_t i) { FillRowAttr(1, 1, 2000, AttrValue(i)); });
}

void TestFillRowCell() {
  BeginTimingTest();
  RepeatTimed(15, NoStep, [](uint16_t i) { FillRowCell(1, 1, 2000, CellValue(i)); });
}

void TestFillRowChar() {
  BeginTimingTest();
  RepeatTimed(15, NoStep, [](uint16_t i) { FillRowChar(1, 1, 2000, CharValue(i)); });
}

void TestGetFrameAttr() {
  std::array<uint8_t, 2080> image;
  BeginTimingTest();
  RepeatTimed(
      15, [](uint16_t i) { FillRowCell(1, 1, 2000, ColouredCellValue(i)); },
      [&](uint16_t) { GetFrameAttr(1, 1, 80, 25, image.data()); });
}

void TestGetFrameCell() {
  std::array<uint8_t, 4000> image;
  BeginTimingTest();
  RepeatTimed(
      15, [](uint16_t i) { FillRowCell(1, 1, 2000, ColouredCellValue(i)); },
      [&](uint16_t) { GetFrameCell(1, 1, 80, 25, image.data()); });
}

void TestGetFrameChar() {
  std::array<uint8_t, 2000> image;
  BeginTimingTest();
  RepeatTimed(
      15, [](uint16_t i) { FillRowCell(1, 1, 2000, ColouredCellValue(i)); },
      [&](uint16_t) { GetFrameChar(1, 1, 80, 25, image.data()); });
}

void TestGetScrn() {
  std::array<uint8_t, 4000> image;
  BeginTimingTest();
  RepeatTimed(
      30, [](uint16_t i) { FillRowChar(1, 1, 2000, CharValue(i)); },
      [&](uint16_t) { GetScrn(1, 1, 2000, image.data()); });
}

// The page is blanked with character 00h before the timed call, which brings the letters back.
void TestPutScrn() {
  std::array<uint8_t, 4000> image;
  BeginTimingTest();
  RepeatTimed(
      30,
      [&](uint16_t i) {
        FillRowChar(1, 1, 2000, CharValue(i));
        GetScrn(1, 1, 2000, image.data());
        FillRowChar(1, 1, 2000, 0);
      },
      [&](uint16_t) { PutScrn(1, 1, 2000, image.data()); });
}

// The timed call brings the colours back onto a cleared page.
void TestPutFrameAttr() {
  std::array<uint8_t, 2000> image;
  BeginTimingTest();
  RepeatTimed(
      15,
      [&](uint16_t i) {
        FillRowCell(1, 1, 2000, ColouredCellValue(i));
        GetFrameAttr(1, 1, 80, 25, image.data());
        ClearScreen();
      },
      [&](uint16_t) { PutFrameAttr(1, 1, 80, 25, image.data()); });
}

// No clear here: the timed call writes back what is already on the screen.
void TestPutFrameCell() {
  std::array<uint8_t, 4000> image;
  BeginTimingTest();
  RepeatTimed(
      15,
      [&](uint16_t i) {
        FillRowCell(1, 1, 2000, CellValue(i));
        GetFrameCell(1, 1, 80, 25, image.data());
      },
      [&](uint16_t) { PutFrameCell(1, 1, 80, 25, image.data()); });
}

// The timed call brings the letters back onto a cleared page.
void TestPutFrameChar() {
  std::array<uint8_t, 2000> image;
  BeginTimingTest();
  RepeatTimed(
      15,
      [&](uint16_t i) {
        FillRowCell(1, 1, 2000, ColouredCellValue(i));
        GetFrameChar(1, 1, 80, 25, image.data());
        ClearScreen();
      },
      [&](uint16_t) { PutFrameChar(1, 1, 80, 25, image.data()); });
}

// FrameWin shrinks the window after drawing, so the ten calls nest ten single-line frames.
void TestFrameWin() {
  BeginTimingTest();
  SetWin(1, 1, 80, 25);
  RepeatTimed(10, NoStep, [](uint16_t) { FrameWin(0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0x07); });
}

void TestScrollLeft() { RunScrollTest(ScrollLeft); }
void TestScrollRight() { RunScrollTest(ScrollRight); }
void TestScrollDown() { RunScrollTest(ScrollDown); }
void TestScrollUp() { RunScrollTest(ScrollUp); }

}  // namespace scrtest
