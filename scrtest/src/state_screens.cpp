// The screens that show and change the video state: border colour, cursor shape, reverse
// attributes, video mode, columns and page, and the cursor's place.
#include <zentrel/screenlib/screenlib.h>

#include <cstdio>

#include "common.h"
#include "screen_helpers.h"
#include "screens.h"

namespace scrtest {
namespace {

constexpr uint16_t kMonochromeMode = 7;
constexpr uint16_t kScreenCols = 80;
constexpr uint16_t kScreenRows = 25;

// A label followed by a number in decimal, as every value on these screens is shown.
void ShowNumber(uint16_t column, uint16_t row, uint16_t attr, const char* label, long value) {
  char text[80];
  std::snprintf(text, sizeof text, "%s%ld", label, value);
  ColorMsg(column, row, attr, text);
}

// The description of a mode on the GetVideoMode screen; nothing for the graphics modes.
const char* ModeDescription(uint16_t mode) {
  switch (mode) {
    case 0:
      return "0 - CGA - Text b/w Medium resolution";
    case 1:
      return "1 - CGA - Text color Medium resolution";
    case 2:
      return "2 - CGA - Text b/w High resolution";
    case 3:
      return "3 - CGA - Text color High resolution";
    case kMonochromeMode:
      return "7 - Monochrome monitor";
    default:
      return nullptr;
  }
}

}  // namespace

void TestBorderColor() {
  if (VideoMode == kMonochromeMode) {
    ClearScreen();
    OpenBox(21, 11, 60, 14, kBoxAttr, true);
    ColorMsg(23, 12, kBoxAttr, "Not Available on Monochrome monitors");
    ColorMsg(23, 13, kBoxAttr, "    Press any key to continue...");
    SetWin(1, 1, kScreenCols, kScreenRows);
  } else {
    // Written over the menu on purpose: each border colour gets its own line and key.
    GotoxyAbs(1, 1);
    for (uint16_t colour = 1; colour <= 15; ++colour) {
      BorderColor(colour);
      WriteStln("Press any key to continue...");
      WaitForKey();
    }
  }
  WaitForKey();
  BorderColor(0);
}

void TestGetCursorSize() {
  ClearScreen();
  OpenBox(24, 10, 55, 14, kBoxAttr, true);
  GotoxyAbs(1, 1);
  ColorMsg(26, 10, kBoxAttr, " GetCursorSize ");
  const uint16_t size = GetCursorSize();
  ShowNumber(25, 11, kBoxAttr, " Starting scan line = ", static_cast<int8_t>(size >> 8));
  ShowNumber(25, 12, kBoxAttr, " Ending scan line   = ", size & 0xFF);
  ColorMsg(25, 14, kPressAnyKeyAttr, " Press any key to continue... ");
  WaitForKey();
  SetWin(1, 1, kScreenCols, kScreenRows);
}

void TestSetCursorSize() {
  ClearScreen();
  OpenBox(24, 10, 58, 14, kBoxAttr, true);
  GotoxyAbs(1, 1);
  ColorMsg(26, 10, kBoxAttr, " GetCursorSize ");
  ColorMsg(26, 11, kBoxAttr, "Enter Starting scan line ==> ");
  GotoxyAbs(55, 11);
  const int16_t start = ReadNumber();
  ColorMsg(26, 12, kBoxAttr, "Ending scan line         ==> ");
  GotoxyAbs(55, 12);
  const int16_t end = ReadNumber();
  // The end line comes first: it is the low byte of CursorSize.
  SetCursorSize(static_cast<uint16_t>(end), static_cast<uint16_t>(start));
  ColorMsg(26, 14, kPressAnyKeyAttr, " Press any key to continue...");
  WaitForKey();
}

void TestRvsAttr() {
  const int8_t saved_start = static_cast<int8_t>(CursorSize >> 8);
  const uint8_t saved_end = CursorSize & 0xFF;
  SetCursorSize(0x20, 0x20);  // start line 20h hides the cursor
  ClearScreen();
  OpenBox(5, 2, 40, 19, kNormalAttr, false);
  ColorMsg(7, 2, kNormalAttr, " Text with normal attributes ");
  OpenBox(45, 2, 80, 19, kNormalAttr, false);
  ColorMsg(47, 2, kNormalAttr, " Text with reverse attributes ");

  uint16_t attr = 0;
  for (int page = 1; page <= 16; ++page) {
    ClrWin(6, 3, 39, 18, kNormalAttr);
    ClrWin(46, 3, 79, 18, kNormalAttr);
    for (uint16_t j = 0; j < 16; ++j) {
      char digits[4];
      FormatDigits(attr, 3, digits);
      // 34 characters: the whole inside of a box, so each row is painted in its attribute.
      char text[40];
      std::snprintf(text, sizeof text, "        TextAttr = %s            ", digits);
      ColorMsg(6, j + 3, attr, text);
      ColorMsg(46, j + 3, RvsAttr(attr), text);
      ++attr;
    }
    OpenBox(25, 22, 56, 24, kNormalAttr, false);
    ColorMsg(26, 23, kPressAnyKeyAttr, " Press any key to continue... ");
    WaitForKey();
    ClrWin(25, 22, 56, 24, kNormalAttr);
    Delay(200);
  }
  SetCursorSize(saved_end, static_cast<uint16_t>(saved_start));
}

void TestGetVideoMode() {
  ClearScreen();
  OpenBox(20, 11, 60, 13, kNormalAttr, false);
  const uint16_t mode = GetVideoMode();
  const char* description = ModeDescription(mode);
  char numbered[16];
  if (description == nullptr) {
    // No description of its own: its number at least tells which mode it is.
    std::snprintf(numbered, sizeof numbered, "Mode %u", unsigned{mode});
    description = numbered;
  }
  ColorMsg(22, 11, TextAttr, " Current video mode ");
  ColorMsg(22, 12, TextAttr, description);
  ColorMsg(25, 13, kPressAnyKeyAttr, "Press any key to continue...");
  WaitForKey();
}

void TestGetVideoCols() {
  ClearScreen();
  OpenBox(24, 10, 57, 13, kBoxAttr, true);
  GotoxyAbs(1, 1);
  ColorMsg(26, 10, kBoxAttr, " GetVideoCols ");
  ShowNumber(26, 11, kBoxAttr, " Number of columns = ", GetVideoCols());
  ColorMsg(26, 13, kPressAnyKeyAttr, " Press any key to continue...");
  WaitForKey();
}

void TestGetVideoPage() {
  ClearScreen();
  OpenBox(24, 10, 57, 13, kBoxAttr, true);
  ColorMsg(26, 10, kBoxAttr, " GetVideoPage ");
  ShowNumber(25, 11, kBoxAttr, " Current video page number = ", GetVideoPage());
  ColorMsg(25, 12, kBoxAttr, " Press any key to continue...");
  WaitForKey();
}

void TestGetVideoInfo() {
  ClearScreen();
  OpenBox(24, 9, 57, 17, kBoxAttr, true);
  ColorMsg(26, 9, kBoxAttr, " GetVideoInfo ");
  ShowNumber(25, 10, kBoxAttr, " Current mode         = ", GetVideoMode());
  ShowNumber(25, 11, kBoxAttr, " Active page          = ", GetVideoPage());
  ShowNumber(25, 12, kBoxAttr, " Number cols          = ", GetVideoCols());
  ShowNumber(25, 13, kBoxAttr, " Text attribute       = ", TextAttr);
  char text[40];
  std::snprintf(text, sizeof text, " Base Segment Address = %X", unsigned{VideoSeg});
  ColorMsg(25, 14, kBoxAttr, text);
  ColorMsg(25, 16, kBoxAttr, " Press any key to continue...");
  WaitForKey();
}

void TestInitVideo() {
  static constexpr const char* kModeMenu[] = {
      " 0 - CGA - Text b/w Medium resolution",
      " 1 - CGA - Text color Medium resolution",
      " 2 - CGA - Text b/w High resolution",
      " 3 - CGA - Text color High resolution",
      " 4 - CGA - Graphics Medium resolution",
      " 5 - CGA - Graphics Medium resolution",
      " 6 - CGA - Graphics High resolution",
      " 7 - Monochrome monitor",
      " 8 - PCjr - Graphics Low resolution",
      " 9 - PCjr - Graphics Medium resolution",
      "10 - PCjr,EGA - Graphics High resolution",
      "13 - EGA - Graphics Medium resolution",
      "14 - EGA - Graphics High resolution",
      "15 - EGA - Graphics Extra high resolution",
      "16 - Quit",
  };
  constexpr int16_t kQuit = 16;

  const uint16_t start_mode = GetVideoMode();
  int16_t selection = 0;
  do {
    // Every pass starts from the mode the screen was entered in.
    InitVideo(start_mode);
    ClearScreen();
    OpenBox(10, 1, 60, 20, kNormalAttr, false);
    ColorMsg(12, 1, TextAttr, " SetVideoMode ");
    uint16_t row = 2;
    for (const char* line : kModeMenu) ColorMsg(12, row++, TextAttr, line);
    ColorMsg(12, 18, TextAttr, "Select mode to initialize ==> ");
    GotoxyAbs(42, 18);
    selection = ReadNumber();
    ClearScreen();

    const bool pcjr_or_ega = selection >= 8 && selection <= 15;
    const bool invalid = start_mode == kMonochromeMode
                             ? selection != kMonochromeMode && selection != kQuit
                             : pcjr_or_ega;
    if (invalid) {
      ColorMsg(1, 19, TextAttr, "Invalid mode was entered.  Press any key to continue");
      WaitForKey();
    } else if (selection != kQuit) {
      ClearScreen();
      InitVideo(static_cast<uint16_t>(selection));
      if (selection >= 0 && selection <= 3) {
        for (int i = 0; i < 16; ++i) WriteStln("This is the new video mode");
      } else if ((selection >= 4 && selection <= 6) || pcjr_or_ega) {
        // The library's writers do nothing in graphics modes; the console still shows text.
        for (int i = 0; i < 16; ++i) ConsolePrint("This is the new video mode\n");
      }
      ConsolePrint("\n\nPress any key to continue...");
      WaitForKey();
    }
  } while (selection != kQuit);
}

void TestSetVideoPage() {
  ClearScreen();
  OpenBox(24, 8, 57, 17, kBoxAttr, true);
  GotoxyAbs(25, 10);
  ColorMsg(26, 8, kBoxAttr, " SetVideoPage ");
  ShowNumber(25, 9, kBoxAttr, " Current video page number = ", GetVideoPage());
  if (VideoMode <= 3) {
    int16_t page = 0;
    do {
      ColorMsg(25, 10, kBoxAttr, " Enter new page number ==> ");
      GotoxyAbs(53, 10);
      page = ReadNumber();
    } while (page < 0 || page > 3);
    // From here on the library draws on the new page, the menu included.
    SetVideoPage(static_cast<uint16_t>(page));
    GotoxyAbs(1, 1);
    return;
  }
  if (VideoMode == kMonochromeMode) {
    ClrWin(25, 9, 56, 16, kBoxAttr);
    ColorMsg(25, 11, kBoxAttr, " This is the only page allowed ");
    ColorMsg(25, 12, kBoxAttr, " for a Monochrome monitor ");
    ColorMsg(25, 14, kBoxAttr, "Press any key to continue...");
    WaitForKey();
  }
}

void TestCursorPosition() {
  ClearScreen();
  FillColChar(1, 1, kScreenRows, '+');
  FillRowCell(1, 3, kScreenCols, 0x2D30);  // '-' in 30h
  for (uint16_t column = 5; column <= kScreenCols; column += 5) FillRowChar(column, 3, 1, '+');

  static constexpr const char* kHelp[] = {
      "Press one of the following keys ",     "to move the cursor:",
      "    U - move cursor up one line",      "    D - move cursor down one line",
      "    R - move cursor right one column", "    L - move cursor left one column",
      "   <ENTER> - to return to menu",
  };
  uint16_t help_row = 6;
  for (const char* line : kHelp) ColorMsg(5, help_row++, TextAttr, line);

  uint16_t row = 12;
  uint16_t column = 40;
  bool done = false;
  do {
    GotoxyAbs(column, row);
    char text[40];
    // Trailing blanks wipe the last digit of a longer previous value.
    std::snprintf(text, sizeof text, "WhereXAbs = %u   ", unsigned{WhereXAbs()});
    ColorMsg(1, 1, TextAttr, text);
    std::snprintf(text, sizeof text, "WhereYAbs = %u   ", unsigned{WhereYAbs()});
    ColorMsg(1, 2, TextAttr, text);

    uint16_t key = zentrel::GetKeyOrThrow();
    // Codes above the base are characters: the difference gives the character back.
    if (key > ZENTREL_KEY_CHARACTER_BASE)
      key = static_cast<uint16_t>(key - ZENTREL_KEY_CHARACTER_BASE);
    // Only the converted low byte counts, so an extended key whose scan code is a letter's
    // character code (F10 is 44h, 'D') acts as that letter.
    switch (UpCase(static_cast<uint8_t>(key))) {
      case 'U':
        row = row == 1 ? kScreenRows : row - 1;
        break;
      case 'D':
        row = row == kScreenRows ? 1 : row + 1;
        break;
      case 'L':
        column = column == 1 ? kScreenCols : column - 1;
        break;
      case 'R':
        column = column == kScreenCols ? 1 : column + 1;
        break;
      case ZENTREL_KEY_ENTER:
        done = true;
        break;
      default:
        break;
    }
  } while (!done);
}

}  // namespace scrtest
