// The test screens of scrtest, one routine per menu item (items 32 to 34 share one screen).
#pragma once

namespace scrtest {

// Video state and cursor screens.
void TestBorderColor();
void TestGetCursorSize();
void TestSetCursorSize();
void TestRvsAttr();
void TestGetVideoMode();
void TestGetVideoCols();
void TestGetVideoPage();
void TestGetVideoInfo();
void TestInitVideo();
void TestSetVideoPage();
void TestCursorPosition();

// Text output and text entry screens.
void TestClrWin();
void TestColorMsg();
void TestEditSt();
void TestWriteSt();
void TestWriteStln();

// Timed block operations.
void TestFillColAttr();
void TestFillColCell();
void TestFillColChar();
void TestFillFrameAttr();
void TestFillFrameCell();
void TestFillFrameChar();
void TestFillRowAttr();
void TestFillRowCell();
void TestFillRowChar();
void TestGetFrameAttr();
void TestGetFrameCell();
void TestGetFrameChar();
void TestGetScrn();
void TestPutScrn();
void TestPutFrameAttr();
void TestPutFrameCell();
void TestPutFrameChar();
void TestFrameWin();
void TestScrollLeft();
void TestScrollRight();
void TestScrollDown();
void TestScrollUp();

}  // namespace scrtest
