/*
 * Checks the mouse routines against a virtual PC, with changes queued through ZentrelQueueMouse
 * standing in for a hand on the mouse. Each test builds a VirtualScreen first, since the routines
 * act on that PC, and calls MouseReset before setting limits or masks, because a reset puts those
 * back. Results are read both through the routines themselves and from the PC's own mouse state,
 * so a wrong counter or mask shows even where a routine returns nothing.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/mouse.h>

#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

struct Place {
  uint16_t x;
  uint16_t y;
  friend bool operator==(const Place&, const Place&) = default;
};

Place Where() {
  Place place{};
  MouseState(&place.x, &place.y);
  return place;
}

// Asking takes the count: the next call for the same button starts again from 0, so call this once
// per expectation.
Place LastPress(uint16_t button, uint16_t* count) {
  Place place{};
  *count = MousePresses(button, &place.x, &place.y);
  return place;
}

TEST(MouseReset, PutsTheDriverBackAsItStarts) {
  VirtualScreen screen;
  EXPECT_EQ(MouseReset(), 2);
  MouseShow();
  MouseLimitX(100, 200);
  MouseLimitY(50, 60);
  MouseTextPointer(0x00FF, 0x4000);
  ZentrelQueueMouse(150, 55, 1);
  ZentrelQueueMouse(150, 55, 0);

  EXPECT_EQ(MouseReset(), 2);
  EXPECT_EQ(screen.pc().mouse().counter, -1);
  // The parentheses around Place{...} are needed because the preprocessor does not treat braces as
  // grouping and would split the macro's arguments at the comma.
  EXPECT_EQ(Where(), (Place{320, 96})) << "centred, on a whole cell";
  EXPECT_EQ(screen.pc().mouse().screen_mask(), 0x77FF);
  EXPECT_EQ(screen.pc().mouse().cursor_mask(), 0x7700);
  EXPECT_EQ(MousePresses(0, nullptr, nullptr), 0);
  EXPECT_EQ(MouseReleases(0, nullptr, nullptr), 0);
  // 65535 is held to the upper limits 639 and 199, then rounded down to a cell of 8 by 8: 632 and
  // 192. With the limits of 100..200 and 50..60 still in force it would land elsewhere.
  MouseMoveTo(65535, 65535);
  EXPECT_EQ(Where(), (Place{632, 192})) << "the limits are the whole screen again";
}

TEST(MouseShowHide, MoveTheOneCounterTheBlockRoutinesUse) {
  VirtualScreen screen;
  MouseReset();
  MouseShow();
  MouseShow();  // the counter stops at 0
  EXPECT_EQ(screen.pc().mouse().counter, 0);
  FillRowChar(1, 1, 10, 'x');
  EXPECT_EQ(screen.pc().mouse().counter, 0) << "a block routine leaves it as it found it";
  // From 0 two hides give -2, and one show brings it back to -1, so hides nest and each needs its
  // own show.
  MouseHide();
  MouseHide();
  MouseShow();
  EXPECT_EQ(screen.pc().mouse().counter, -1);
}

TEST(MouseMoveTo, KeepsToTheLimitsAndToWholeCells) {
  struct Case {
    uint8_t mode;
    uint16_t min_x, max_x, min_y, max_y;  // limits as given: either order
    uint16_t x, y;
    Place expected;
    const char* what;
  };
  // In text modes a position is rounded down to the cell's corner. 84 gives 80 in both widths: 10
  // * 8 with 80 columns, 5 * 16 with 40. The last column differs: 79 * 8 = 632 against 39 * 16 =
  // 624.
  const Case cases[] = {
      {3, 0, 639, 0, 199, 84, 13, {80, 8}, "80 columns: column 10, row 1"},
      {3, 0, 639, 0, 199, 639, 199, {632, 192}, "the last cell"},
      {1, 0, 639, 0, 199, 84, 13, {80, 8}, "40 columns: column 5"},
      {1, 0, 639, 0, 199, 639, 199, {624, 192}, "40 columns: the last cell"},
      {3, 160, 80, 0, 199, 0, 0, {80, 0}, "limits in either order"},
      {3, 80, 160, 40, 48, 400, 100, {160, 48}, "beyond the upper limits"},
      {3, 80, 160, 40, 48, 0, 0, {80, 40}, "below the lower ones"},
      {3, 1000, 2000, 0, 199, 0, 0, {1000, 0}, "limits beyond the screen are kept"},
      {6, 0, 639, 0, 199, 101, 13, {101, 13}, "graphics: every pixel"},
  };
  for (const Case& c : cases) {
    VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, c.mode);
    MouseReset();
    MouseLimitX(c.min_x, c.max_x);
    MouseLimitY(c.min_y, c.max_y);
    MouseMoveTo(c.x, c.y);
    EXPECT_EQ(Where(), c.expected) << c.what;
  }
}

TEST(MouseLimitX, MovesTheMouseInsideTheNewRange) {
  VirtualScreen screen;
  MouseReset();
  // No move is asked for: the reset left the mouse at (320, 96), and each limit alone pulls it to
  // the nearest end, 320 up to 400 and 96 down to 40.
  MouseLimitX(400, 480);
  MouseLimitY(0, 40);
  EXPECT_EQ(Where(), (Place{400, 40}));
}

TEST(MousePresses, CountsEachButtonSinceTheLastAskWhereTheLastOneWas) {
  VirtualScreen screen;
  MouseReset();
  ZentrelQueueMouse(80, 16, 1);   // left down at column 10, row 2
  ZentrelQueueMouse(80, 16, 3);   // right down too
  ZentrelQueueMouse(160, 24, 2);  // left up elsewhere
  ZentrelQueueMouse(160, 24, 3);  // left down again
  ZentrelQueueMouse(160, 24, 4);  // both up; the middle button a two-button mouse lacks
  uint16_t count = 0;
  struct Ask {
    uint16_t (*routine)(uint16_t, uint16_t*, uint16_t*);
    uint16_t button;
    uint16_t count;
    Place last;
    const char* what;
  };
  // The order matters, as each ask clears its count: the second row finds 0 presses but still the
  // place of the last one. The right button went down at (80, 16) and up at (160, 24), so its two
  // rows differ in place.
  const Ask asks[] = {
      {MousePresses, 0, 2, {160, 24}, "left presses"},
      {MousePresses, 0, 0, {160, 24}, "counted again from 0"},
      {MouseReleases, 0, 2, {160, 24}, "left releases"},
      {MousePresses, 1, 1, {80, 16}, "right presses"},
      {MouseReleases, 1, 1, {160, 24}, "right releases"},
      {MousePresses, 2, 0, {0, 0}, "no middle button"},
      {MousePresses, 0xFFFF, 0, {0, 0}, "no such button"},
  };
  for (const Ask& ask : asks) {
    Place last{};
    EXPECT_EQ(ask.routine(ask.button, &last.x, &last.y), ask.count) << ask.what;
    EXPECT_EQ(last, ask.last) << ask.what;
  }
  EXPECT_EQ(MouseState(nullptr, nullptr), 0) << "no button held";
  LastPress(0, &count);
  EXPECT_EQ(count, 0);
}

TEST(ZentrelQueueMouse, ChangesComeInAmongTheKeysInTheirOrder) {
  VirtualScreen screen;
  MouseReset();
  ZentrelQueueKey(ZENTREL_KEY_OF_CHAR('a'));
  ZentrelQueueMouse(8, 8, 1);  // a click between the keys
  ZentrelQueueMouse(8, 8, 0);
  ZentrelQueueKey(ZENTREL_KEY_OF_CHAR('b'));
  // The click is already queued here, but 'a' stands before it, so no press is counted yet.
  EXPECT_EQ(MousePresses(0, nullptr, nullptr), 0) << "the click comes after 'a' is read";
  EXPECT_EQ(GetKey(), ZENTREL_KEY_OF_CHAR('a'));
  EXPECT_EQ(KeyPressed(), 1);
  uint16_t count = 0;
  EXPECT_EQ(LastPress(0, &count), (Place{8, 8}));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(GetKey(), ZENTREL_KEY_OF_CHAR('b'));
}

TEST(ZentrelQueueMouse, NeedsAPcWithAMouse) {
  VirtualScreen screen;
  // With no buttons the PC has no mouse: the reset reports 0 and the queue refuses the change.
  screen.pc().set_mouse_buttons(0);
  EXPECT_EQ(MouseReset(), 0);
  EXPECT_EQ(ZentrelQueueMouse(8, 8, 1), 0);
  EXPECT_EQ(MouseState(nullptr, nullptr), 0);
}

TEST(MouseTextPointer, SetsTheMasksTheFrontEndDrawsWith) {
  VirtualScreen screen;
  MouseReset();
  MouseTextPointer(0x0000, 0x4F18);
  EXPECT_EQ(screen.pc().mouse().screen_mask(), 0x0000);
  EXPECT_EQ(screen.pc().mouse().cursor_mask(), 0x4F18);
}

}  // namespace
}  // namespace zentrel::testing
