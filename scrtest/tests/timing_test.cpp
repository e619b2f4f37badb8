/*
 * Checks how calls are timed and reported, from the arithmetic on two clock readings up to whole
 * timing items. TimeOneCall adds each measurement to the global TotalTime, which ShowTiming
 * divides by the number of calls and puts into a box that ends in a key wait. The item tests rely
 * on that wait: with no key left the run throws EndOfInput there, and the page stays as it was for
 * reading. Most of them use a stepping clock, which makes each timed call count 1 and the expected
 * totals exact.
 */
#include "timing.h"

#include <gtest/gtest.h>
#include <zentrel/screenlib/video_state.h>

#include <array>
#include <string>
#include <vector>

#include "screens.h"
#include "scrtest.h"
#include "scrtest_fixture.h"

namespace scrtest::testing {
namespace {

// The result is the difference of the hundredths, plus 100 when it is negative: 95 to 3 gives -92
// + 100 = 8. Whole seconds get lost, so a single call must take no longer than a second to be
// measured correctly.
TEST(ElapsedHundredths, OnlyTheHundredthsCountWithAWrapIntoTheNextSecond) {
  struct Case {
    int16_t start_seconds, start_hundredths, stop_seconds, stop_hundredths, elapsed;
  };
  for (const Case& c : {
           Case{10, 95, 11, 3, 8},     // wrapped into the next second
           Case{10, 40, 10, 40, 0},    // equal readings
           Case{10, 40, 11, 40, 100},  // equal hundredths a second apart
           Case{10, 10, 10, 30, 20},   // within one second
           Case{10, 10, 12, 30, 20},   // whole seconds are lost
           Case{59, 99, 0, 0, 1},      // into the next minute
       }) {
    // Hour and minute are the same in both records, even where the seconds go from 59 to 0, so the
    // result cannot depend on them.
    const TimeRecord start = {12, 0, c.start_seconds, c.start_hundredths};
    const TimeRecord stop = {12, 0, c.stop_seconds, c.stop_hundredths};
    EXPECT_EQ(ElapsedHundredths(start, stop), c.elapsed)
        << c.start_seconds << "." << c.start_hundredths << " to " << c.stop_seconds << "."
        << c.stop_hundredths;
  }
}

// Four readings serve two calls: 5.95 to 6.03 gives 8 and 6.10 to 6.30 gives 20. The 7 hundredths
// between the calls belong to neither and must not be in the total.
TEST(TimeOneCall, ReadsTheClockAroundTheCallAndAddsUp) {
  VirtualScreen screen;
  const std::array<zentrel::TimeOfDay, 4> readings = {
      {{9, 30, 5, 95}, {9, 30, 6, 3}, {9, 30, 6, 10}, {9, 30, 6, 30}}};
  size_t next = 0;
  // at() throws on a fifth reading, so an extra look at the clock cannot go unnoticed.
  screen.pc().set_time_source([&] { return readings.at(next++); });
  // TotalTime is a global that earlier tests may have left at some other value, so it has to be
  // cleared before the adding starts.
  ResetTimer();
  int calls = 0;
  TimeOneCall([&] {
    EXPECT_EQ(next, 1u) << "the call lies between the readings";
    ++calls;
  });
  TimeOneCall([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(TotalTime, 8 + 20);
  EXPECT_EQ(StopTime.hours, 9);
  EXPECT_EQ(StopTime.minutes, 30);
  EXPECT_EQ(StopTime.seconds, 6);
  EXPECT_EQ(StopTime.hundredths, 30);
  ResetTimer();
  EXPECT_EQ(TotalTime, 0);
  EXPECT_EQ(StopTime.hundredths, 0);
}

// The report box, rows 10 to 14 and columns 15 to 65, whatever stands around it.
void ExpectReportBox(VirtualScreen& screen, const std::string& total, const std::string& times,
                     const std::string& average) {
  // Box column 15 is text index 14 and attribute index 28; the 51 columns take 102 hex digits.
  auto box = [&](int row) { return screen.Text(row).substr(14, 51); };
  auto box_attrs = [&](int row) { return screen.Attrs(row).substr(28, 102); };
  // Builds a row between the side lines: a blank, the text, then blanks up to 49 columns, which
  // makes 51 with the two borders. The blanks are compared too, so leftovers behind a number would
  // fail.
  auto inside = [](const std::string& text) {
    std::string row = " " + text;
    row.resize(49, ' ');
    return "\xBA" + row + "\xBA";
  };
  EXPECT_EQ(box(10), "\xC9" + std::string(49, '\xCD') + "\xBB");
  EXPECT_EQ(box(11), inside("Total Time = " + total));
  EXPECT_EQ(box(12), inside("NTimes     = " + times));
  EXPECT_EQ(box(13), inside("Average time = " + average + " hundredths of a second"));
  EXPECT_EQ(box(14),
            "\xC8\xCD\xCD Press any key to continue... " + std::string(17, '\xCD') + "\xBC");
  for (int row = 10; row <= 13; ++row) EXPECT_EQ(box_attrs(row), Repeated("30", 51)) << row;
  // In the bottom row only the key message has its own colour: 3 cells of border, 30 of message in
  // 90h and 18 of border again.
  EXPECT_EQ(box_attrs(14), Repeated("30", 3) + Repeated("90", 30) + Repeated("30", 18));
}

// The average is an integer division: 7 / 15 shows 0 and 40 / 15 shows 2, not 3. TotalTime is set
// by hand here, so no clock is involved.
TEST(ShowTiming, ReportsTotalCountAndTruncatedAverageThenWaitsForAKey) {
  struct Case {
    int16_t total, times;
    const char* average;
  };
  for (const Case& c : {Case{7, 15, "0"}, Case{40, 15, "2"}, Case{8000, 80, "100"}}) {
    VirtualScreen screen;
    PressKeys(screen, 1);
    TotalTime = c.total;
    ShowTiming(c.times);
    EXPECT_EQ(screen.keys().left(), 0u);
    ExpectReportBox(screen, std::to_string(c.total), std::to_string(c.times), c.average);
    EXPECT_EQ(screen.Text(11).substr(0, 14) + screen.Text(11).substr(65), std::string(29, ' '));
    // The row is in the high byte and the column in the low byte, both counted from 0. 0A0Fh is
    // row 11, column 16, and 0C3Fh is row 13, column 64: the window just inside the border.
    EXPECT_EQ(WinUpperLeft, 0x0A0F) << "left at the box's inside";
    EXPECT_EQ(WinLowerRight, 0x0C3F);
  }
}

// Every timing item, run from the menu up to its report's key wait: the report stands where it
// belongs and counts N calls (each measures 1 on the stepping clock).
TEST(TimingItems, EachTimesItsNCallsAndReports) {
  struct Case {
    int item, times, keys_before_report;
  };
  // An item's count must match the number of calls its test makes. Items 35 to 38 also wait for
  // keys as they go: two for each of their 15 calls, 30 in all.
  const Case cases[] = {
      {5, 80, 0},   {6, 80, 0},   {7, 80, 0},   {8, 15, 0},   {9, 15, 0},  {10, 15, 0},
      {11, 15, 0},  {12, 15, 0},  {13, 15, 0},  {14, 15, 0},  {15, 15, 0}, {16, 15, 0},
      {17, 30, 0},  {18, 30, 0},  {19, 15, 0},  {20, 15, 0},  {21, 15, 0}, {24, 10, 0},
      {35, 15, 30}, {36, 15, 30}, {37, 15, 30}, {38, 15, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    VirtualScreen screen;
    UseSteppingClock(screen);
    Type(screen, std::to_string(c.item) + "\r");
    PressKeys(screen, c.keys_before_report);
    // The script has no key for the report, so the run ends at its wait. With a key too few it
    // would end earlier, and the box check below would fail.
    EXPECT_THROW(RunScrtest(screen.pc()), zentrel::vpc::EndOfInput);
    EXPECT_EQ(TotalTime, c.times);
    const std::string times = std::to_string(c.times);
    // Total and count are the same number because each call measures 1, which also makes the
    // average 1.
    ExpectReportBox(screen, times, times, "1");
  }
}

// On the modelled clock an item reports what the PC it was written for would show: not 0, and
// the same whatever the time of day the run starts at.
TEST(TimingItems, TheModelledClockGivesTheSameAveragesFromAnyStart) {
  // Both runs of an item differ only in the start time, so equal totals mean that the time of day
  // has no influence. 15 is the number of calls both items make.
  for (const int item : {9, 11}) {
    SCOPED_TRACE("item " + std::to_string(item));
    std::vector<int16_t> totals;
    for (const zentrel::TimeOfDay start : {zentrel::TimeOfDay{10, 0, 0, 0}, {17, 33, 21, 7}}) {
      VirtualScreen screen;
      screen.pc().FollowModelledClock(start);
      Type(screen, std::to_string(item) + "\r");
      EXPECT_THROW(RunScrtest(screen.pc()), zentrel::vpc::EndOfInput);
      totals.push_back(TotalTime);
    }
    EXPECT_EQ(totals[0], totals[1]);
    EXPECT_GE(totals[0] / 15, 1);
  }
}

// Runs `test` until its report's key wait, on the stepping clock.
void RunToReport(VirtualScreen& screen, void (*test)(), int keys_before_report = 0) {
  UseSteppingClock(screen);
  PressKeys(screen, keys_before_report);
  EXPECT_THROW(test(), zentrel::vpc::EndOfInput);
}

bool InReportBox(int column, int row) {
  return column >= 15 && column <= 65 && row >= 10 && row <= 14;
}

// Every cell outside the report box holds `character` in `attr`.
void ExpectPageOutsideReport(VirtualScreen& screen, uint8_t character, uint8_t attr) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (InReportBox(column, row)) continue;
      ASSERT_EQ(screen.Char(column, row), character) << column << "," << row;
      ASSERT_EQ(screen.Attr(column, row), attr) << column << "," << row;
    }
  }
}

TEST(ColumnTests, FillColAttrCyclesTheBackgroundsAcrossTheColumns) {
  VirtualScreen screen;
  RunToReport(screen, TestFillColAttr);
  std::string attrs;
  for (int column = 1; column <= 80; ++column) {
    // The cast keeps the low byte of column * 16: column 15 gives F0h, column 16 gives 100h and so
    // 00h, column 17 gives 10h. These three are the "F00010" checked below.
    attrs += zentrel::testing::Hex(static_cast<uint8_t>(column * 16));
  }
  // Columns 16, 32, 48, 64 and 80 wrap to 00h and the cycle starts again after them.
  EXPECT_EQ(attrs.substr(28, 6), "F00010");
  // These rows lie above and below the report box, so they can be compared over their full width.
  for (int row : {1, 9, 15, 25}) {
    EXPECT_EQ(screen.Attrs(row), attrs) << "row " << row;
    EXPECT_EQ(screen.Text(row), Padded("")) << "row " << row;
  }
  ExpectReportBox(screen, "80", "80", "1");
}

TEST(FrameTests, FillFrameCellLeavesTheLastCellEverywhere) {
  VirtualScreen screen;
  RunToReport(screen, TestFillFrameCell);
  ExpectPageOutsideReport(screen, 'O', 0x0F);
}

TEST(RowTests, FillRowAttrLeavesTheLastBackgroundOnBlanks) {
  VirtualScreen screen;
  RunToReport(screen, TestFillRowAttr);
  ExpectPageOutsideReport(screen, ' ', 0xF0);
}

TEST(GetTests, GetFrameCellLeavesTheLastColouredCells) {
  VirtualScreen screen;
  RunToReport(screen, TestGetFrameCell);
  ExpectPageOutsideReport(screen, 'O', 0xF0);
}

// This and the next test are a pair: putting back the characters alone gives the letters in the
// plain 07h, putting back the attributes alone gives the colours on blanks. Each shows that the
// other half of the cell is left alone.
TEST(PutTests, PutFrameCharBringsTheLettersBackOnAClearedPage) {
  VirtualScreen screen;
  RunToReport(screen, TestPutFrameChar);
  ExpectPageOutsideReport(screen, 'O', 0x07);
}

TEST(PutTests, PutFrameAttrBringsTheColoursBackOnBlanks) {
  VirtualScreen screen;
  RunToReport(screen, TestPutFrameAttr);
  ExpectPageOutsideReport(screen, ' ', 0xF0);
}

// Frame k lies k cells in from each edge of the page, so the frames never share a cell and the
// order of drawing does not matter to the picture. The sides are filled in without their ends,
// which the corner characters then take.
TEST(FrameWinTest, TenNestedFramesStandBehindTheReport) {
  VirtualScreen screen;
  RunToReport(screen, TestFrameWin);
  std::array<std::string, 25> expected;
  expected.fill(std::string(80, ' '));
  for (int k = 0; k < 10; ++k) {
    const int left = k, right = 79 - k, top = k, bottom = 24 - k;
    for (int column = left + 1; column < right; ++column) {
      expected[top][column] = expected[bottom][column] = '\xC4';
    }
    for (int row = top + 1; row < bottom; ++row) {
      expected[row][left] = expected[row][right] = '\xB3';
    }
    expected[top][left] = '\xDA';
    expected[top][right] = '\xBF';
    expected[bottom][left] = '\xC0';
    expected[bottom][right] = '\xD9';
  }
  for (int row = 1; row <= 25; ++row) {
    const std::string text = screen.Text(row);
    for (int column = 1; column <= 80; ++column) {
      // The report covers part of the inner frames, including most of the tenth frame's top line
      // on row 10, so those cells are left out.
      if (InReportBox(column, row)) continue;
      ASSERT_EQ(text[column - 1], expected[row - 1][column - 1]) << column << "," << row;
    }
  }
  // The tenth frame: rows 10 and 16, columns 10 and 71.
  EXPECT_EQ(screen.Text(16).substr(9, 62), "\xC0" + std::string(60, '\xC4') + "\xD9");
  EXPECT_EQ(screen.Attrs(16), Repeated("07", 80));
}

// Row r starts out as 80 copies of character 40h + r - 1 in attribute r - 1: row 1 is '@' in 00h,
// row 2 'A' in 01h. The three blocks give 0, 1 and 30 keys to stop at three different moments.
TEST(ScrollTests, PatternThenFirstScrollThenThirtyKeysBeforeTheReport) {
  auto pattern_row = [](int row) { return std::string(80, static_cast<char>(0x40 + row - 1)); };
  auto pattern_attrs = [](int row) {
    return Repeated(zentrel::testing::Hex(static_cast<uint8_t>(row - 1)), 80);
  };
  {
    VirtualScreen screen;
    RunToReport(screen, TestScrollLeft);  // no key: stops before the first scroll
    for (int row : {1, 2, 25}) {
      EXPECT_EQ(screen.Text(row), pattern_row(row)) << "row " << row;
      EXPECT_EQ(screen.Attrs(row), pattern_attrs(row)) << "row " << row;
    }
  }
  {
    VirtualScreen screen;
    RunToReport(screen, TestScrollLeft, 1);  // stops at the key wait after the first scroll
    for (int row : {1, 2, 25}) {
      // One scroll drops the first cell of the row and brings in a blank in 07h on the right; the
      // attributes move along with the characters, two hex digits per cell.
      EXPECT_EQ(screen.Text(row), pattern_row(row).substr(1) + " ") << "row " << row;
      EXPECT_EQ(screen.Attrs(row), pattern_attrs(row).substr(2) + "07") << "row " << row;
    }
    // Just one call has been timed so far, and the waits for keys lie outside the measurement.
    EXPECT_EQ(TotalTime, 1);
  }
  {
    VirtualScreen screen;
    // Thirty keys carry all 15 scrolls through, each moving the page one column, so the last 15
    // columns of row 1 are blank.
    RunToReport(screen, TestScrollLeft, 30);
    EXPECT_EQ(screen.Text(1), pattern_row(1).substr(15) + std::string(15, ' '));
    ExpectReportBox(screen, "15", "15", "1");
  }
}

}  // namespace
}  // namespace scrtest::testing
