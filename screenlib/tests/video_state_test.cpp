/*
 * Checks that the library's video variables agree with the virtual PC after a reset, a mode change
 * or a page change. The parameterized test alters the PC and the variables separately, calls
 * ResetVideoState and compares both sides with a table row. The remaining tests cover refused
 * modes and pages, getters that answer from the stored state, and the border colour.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/video_state.h>

#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

struct StateCase {
  const char* name;
  zentrel::vpc::AdapterKind adapter;
  uint8_t mode;
  uint8_t page;
  // A page takes 100h paragraphs in 80 columns and 80h in 40, so page 1 of mode 3 and page 2 of
  // mode 1 both start at B900h.
  uint16_t video_seg;
  uint16_t cursor_size;
  uint8_t snow_check;
  uint16_t video_cols;
  // Row in the high byte, column in the low byte, both from 0: 184Fh is row 24, column 79.
  uint16_t win_lower_right;
};

class ResetVideoStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ResetVideoStateTest, FollowsTheBios) {
  const StateCase& c = GetParam();
  VirtualScreen screen(c.adapter, c.mode);
  // Goes past the library, whose VideoPage stays 0 from the constructor's reset until the call
  // below reads the page anew.
  screen.pc().ShowPage(c.page);
  // Leftovers of earlier work that a reset must undo.
  TextAttr = 0x1F;
  InsertMode = 1;
  WinUpperLeft = 0x0505;
  CursorSize = 0x2020;
  ResetVideoState();
  EXPECT_EQ(VideoMode, c.mode);
  EXPECT_EQ(VideoPage, c.page);
  EXPECT_EQ(VideoCols, c.video_cols);
  EXPECT_EQ(VideoSeg, c.video_seg);
  EXPECT_EQ(CursorSize, c.cursor_size);
  EXPECT_EQ(SnowCheck, c.snow_check);
  EXPECT_EQ(WinUpperLeft, 0x0000);
  EXPECT_EQ(WinLowerRight, c.win_lower_right);
  EXPECT_EQ(TextAttr, 7);
  EXPECT_EQ(InsertMode, 0);
  EXPECT_EQ(screen.pc().cursor_start_line(), c.cursor_size >> 8);
  EXPECT_EQ(screen.pc().cursor_end_line(), c.cursor_size & 0xFF);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ResetVideoStateTest,
    ::testing::Values(StateCase{"Monochrome", zentrel::vpc::AdapterKind::kMonochrome, 7, 0, 0xB000,
                                0x0C0D, 0, 80, 0x184F},
                      StateCase{"Mode3Page1", zentrel::vpc::AdapterKind::kColour, 3, 1, 0xB900,
                                0x0607, 1, 80, 0x184F},
                      StateCase{"Mode1Page2", zentrel::vpc::AdapterKind::kColour, 1, 2, 0xB900,
                                0x0607, 1, 40, 0x1827},
                      StateCase{"Graphics4", zentrel::vpc::AdapterKind::kColour, 4, 0, 0xB800,
                                0x0607, 1, 40, 0x1827}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoState, InitVideoSetsTheModeAndResets) {
  VirtualScreen screen;
  InitVideo(1);
  EXPECT_EQ(VideoMode, 1);
  EXPECT_EQ(VideoCols, 40);
  InitVideo(9);  // the colour adapter lacks it: the mode stays
  EXPECT_EQ(VideoMode, 1);
  InitVideo(0x0103);  // only the low byte counts
  EXPECT_EQ(VideoMode, 3);
}

TEST(VideoState, SetVideoPageFollowsThePageShown) {
  VirtualScreen screen;
  SetVideoPage(3);
  EXPECT_EQ(VideoPage, 3);
  EXPECT_EQ(VideoSeg, 0xBB00);
  EXPECT_EQ(screen.pc().shown_page(), 3);
  SetVideoPage(4);  // 80-column text has four pages: refused, the library stays on page 3
  EXPECT_EQ(VideoPage, 3);
  EXPECT_EQ(VideoSeg, 0xBB00);

  // Takes over as the library's PC while the first screen still exists; being destroyed first, it
  // hands the library back to that one.
  VirtualScreen mono(zentrel::vpc::AdapterKind::kMonochrome, 7);
  SetVideoPage(2);
  EXPECT_EQ(VideoPage, 0);
  EXPECT_EQ(VideoSeg, 0xB000);
}

TEST(VideoState, GettersDoNotAskTheBios) {
  VirtualScreen screen;
  // The PC now has 40 columns, yet the getters still report the 80 stored at the last reset.
  screen.pc().SetVideoMode(1);  // behind the library's back
  EXPECT_EQ(GetVideoMode(), 3);
  EXPECT_EQ(GetVideoCols(), 80);
  EXPECT_EQ(GetVideoPage(), 0);
}

TEST(VideoState, BorderColorReachesTheBiosInEveryMode) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  BorderColor(0x0105);
  EXPECT_EQ(screen.pc().border_colour(), 5);
}

}  // namespace
}  // namespace zentrel::testing
