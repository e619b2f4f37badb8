// The main menu and the dispatch table from item numbers to test screens.
#include "menu.h"

#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/strings.h>
#include <zentrel/screenlib/video_state.h>

#include <array>
#include <optional>

#include "common.h"
#include "screens.h"

namespace scrtest {
namespace {

// The numbers are plain text: each must match its screen's position in kItemScreens, and Quit must
// match kQuitItem. The 19 lines fill rows 1 to 19, which puts the prompt on row 20.
constexpr std::array<const char*, 19> kMenuLines = {
    " ",
    " 1. BorderColor       2. ClrWin             3. ColorMsg",
    " 4. EditSt",
    " 5. FillColAttr       6. FillColCell        7. FillColChar",
    " 8. FillFrameAttr     9. FillFrameCell     10. FillFrameChar",
    "11. FillRowAttr      12. FillRowCell       13. FillRowChar",
    "14. GetFrameAttr     15. GetFrameCell      16. GetFrameChar",
    "17. GetScrn          18. PutScrn",
    "19. PutFrameAttr     20. PutFrameCell      21. PutFrameChar",
    "22. GetCursorSize    23. SetCursorSize     24. FrameWin",
    "25. RvsAttr          26. GetVideoMode      27. GetVideoCols",
    "28. GetVideoPage     29. GetVideoInfo      30. InitVideo",
    "31. SetVideoPage     32. GotoxyAbs",
    "33. WhereXAbs        34. WhereYAbs",
    "35. ScrollLeft       36. ScrollRight",
    "37. ScrollDown       38. ScrollUp",
    "39. WriteSt          40. WriteStln",
    "41. Quit",
    " ",
};
constexpr const char* kPrompt = "Enter selection to test ==> ";

// Items 1 to 40 in menu order.
constexpr std::array<Screen, 40> kItemScreens = {
    TestBorderColor,  TestClrWin,         TestColorMsg,       TestEditSt,         TestFillColAttr,
    TestFillColCell,  TestFillColChar,    TestFillFrameAttr,  TestFillFrameCell,  TestFillFrameChar,
    TestFillRowAttr,  TestFillRowCell,    TestFillRowChar,    TestGetFrameAttr,   TestGetFrameCell,
    TestGetFrameChar, TestGetScrn,        TestPutScrn,        TestPutFrameAttr,   TestPutFrameCell,
    TestPutFrameChar, TestGetCursorSize,  TestSetCursorSize,  TestFrameWin,       TestRvsAttr,
    TestGetVideoMode, TestGetVideoCols,   TestGetVideoPage,   TestGetVideoInfo,   TestInitVideo,
    TestSetVideoPage, TestCursorPosition, TestCursorPosition, TestCursorPosition, TestScrollLeft,
    TestScrollRight,  TestScrollDown,     TestScrollUp,       TestWriteSt,        TestWriteStln,
};

// A reply that converts no number counts as 0, which the range check then refuses.
int16_t ReadSelection(Conversion conversion) {
  // The low 16 bits are taken as signed, so a typed 40000 becomes -25536 and is refused like any
  // other number below 1.
  const std::optional<uint16_t> reply = ScanNumber(conversion);
  return reply ? static_cast<int16_t>(*reply) : int16_t{0};
}

}  // namespace

int16_t ShowMenu() {
  // WriteStln and WriteSt draw in TextAttr, which a test screen may have left changed; ClearScreen
  // passes its own attribute.
  TextAttr = kNormalAttr;
  ClearScreen();
  // A test screen can return with its box still set as the window, so the full screen is set again
  // on each pass.
  SetWin(1, 1, 80, 25);
  GotoxyAbs(1, 1);
  for (const char* line : kMenuLines) WriteStln(line);
  WriteSt(kPrompt);
  int16_t selection = ReadSelection(Conversion::kUnsigned);
  while (selection < 1 || selection > kQuitItem) selection = ReadSelection(Conversion::kSigned);
  // Lies between 1 and 41 here; the caller has to handle 41 itself, since ItemScreen has no entry
  // for it.
  return selection;
}

// Item 1 is at index 0. A selection of 0 or 41 falls outside the table, and at() throws
// std::out_of_range instead of returning a stray pointer.
Screen ItemScreen(int16_t selection) { return kItemScreens.at(selection - 1); }

}  // namespace scrtest
