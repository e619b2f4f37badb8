// The screens of clearing, string output and the line editor.
#include <zentrel/screenlib/screenlib.h>

#include <cstring>

#include "common.h"
#include "screen_helpers.h"
#include "screens.h"

namespace scrtest {

const uint8_t EditAllowedChars[32] = {
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

const uint8_t EditExitKeys[32] = {
    0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x39,
    0xD5, 0xC0, 0x00, 0x00, 0x00, 0x5F, 0x00, 0x08,
};

namespace {

constexpr uint16_t kScreenCols = 80;
constexpr uint16_t kScreenRows = 25;
constexpr uint16_t kToneDivisor = 7000;
constexpr uint16_t kToneLength = 2000;

const char kTestSentence[] = "This is a test...";

// The prompts show the earlier reply as the C library prints a 16-bit word with "%u".
unsigned AsUnsigned(int16_t value) { return static_cast<uint16_t>(value); }

}  // namespace

void TestClrWin() {
  ClearScreen();
  GotoxyAbs(1, 1);
  ConsolePrint("\nEnter attribute value to clear screen with. 0-255 ==> ");
  const int16_t attr = ReadNumber();
  ConsolePrint("\nEnter top row of area to clear. 1-25 ==> ");
  const int16_t top = ReadNumber();
  ConsolePrint("\nEnter left column of area to clear. 1-80 ==> ");
  const int16_t left = ReadNumber();
  ConsolePrint("\nEnter bottom row of area to clear. %u-25 ==> ", AsUnsigned(top));
  const int16_t bottom = ReadNumber();
  ConsolePrint("\nEnter right column of area to clear. %u-80 ==> ", AsUnsigned(left));
  const int16_t right = ReadNumber();

  FillRowCell(1, 1, kScreenCols * kScreenRows, 0x4107);  // 'A' in 07h on the whole page
  ColorMsg(1, 1, kBoxAttr, "Press any key to clear area");
  WaitForKey();
  // The replies go to ClrWin as typed: its ranges are advice, not checks.
  ClrWin(static_cast<uint16_t>(left), static_cast<uint16_t>(top), static_cast<uint16_t>(right),
         static_cast<uint16_t>(bottom), static_cast<uint16_t>(attr));
  ColorMsg(1, 1, kBoxAttr, "Press any key to return to menu");
  WaitForKey();
}

void TestColorMsg() {
  TextAttr = kNormalAttr;
  // Kept from one pass to the next, as EditSt leaves them.
  uint16_t position = 1;
  uint16_t key = 0;
  char message[256];
  do {
    ClearScreen();
    GotoxyAbs(1, 1);
    OpenBox(10, 1, 69, 3, TextAttr, false);
    ColorMsg(12, 2, TextAttr, "Enter 'QUIT' for message when you want to quit this test");
    OpenBox(1, 4, 60, 7, TextAttr, false);
    ColorMsg(3, 4, TextAttr, " ColorMsg data ");
    ColorMsg(3, 5, TextAttr, "Enter message to display ==> ");

    std::memset(message, 0, sizeof message);
    EditSt(5, 32, 59, 28, 0, ' ', 0, kToneDivisor, kToneLength, EditAllowedChars, EditExitKeys,
           &position, &key, message);

    ColorMsg(3, 6, TextAttr, "Enter the color to display message in ==> ");
    GotoxyAbs(44, 6);
    const int16_t colour = ReadNumber();
    OpenBox(1, 10, 50, 14, TextAttr, false);
    ColorMsg(3, 11, static_cast<uint16_t>(colour), message);

    TextAttr = static_cast<uint8_t>(RvsAttr(TextAttr));
    ColorMsg(2, 13, TextAttr, "          Press any key to continue...          ");
    TextAttr = static_cast<uint8_t>(RvsAttr(TextAttr));
    WaitForKey();

    // Only the first four characters are folded: "quit" ends the test, "quits" does not.
    for (int i = 0; i < 4 && message[i] != '\0'; ++i) {
      message[i] = static_cast<char>(UpCase(static_cast<uint8_t>(message[i])));
    }
  } while (std::strcmp(message, "QUIT") != 0);
}

void TestEditSt() {
  ClearScreen();
  ColorMsg(1, 10, kNormalAttr, "Enter your name:");
  char name[256];
  std::memset(name, 0, sizeof name);
  uint16_t position = 1;
  uint16_t key = 0;
  // An 11-cell window on a 30-character field, so the view scrolls sideways.
  EditSt(10, 18, 28, 30, 1, 0x07, 0, kToneDivisor, kToneLength, EditAllowedChars, EditExitKeys,
         &position, &key, name);

  TextAttr = static_cast<uint8_t>(RvsAttr(TextAttr));
  GotoxyAbs(1, 15);
  WriteSt(name);
  TextAttr = static_cast<uint8_t>(RvsAttr(TextAttr));
  WaitForKey();
}

void TestWriteSt() {
  ClearScreen();
  GotoxyAbs(1, 1);
  for (int i = 0; i < 80; ++i) WriteSt(kTestSentence);
  WaitForKey();
}

void TestWriteStln() {
  ClearScreen();
  GotoxyAbs(1, 1);
  for (int i = 0; i < 24; ++i) WriteStln(kTestSentence);
  WaitForKey();
}

}  // namespace scrtest
