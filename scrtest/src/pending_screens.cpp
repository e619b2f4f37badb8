// Screens still to come: each returns to the menu at once.
#include "screens.h"

namespace scrtest {

void TestBorderColor() {}
void TestGetCursorSize() {}
void TestSetCursorSize() {}
void TestRvsAttr() {}
void TestGetVideoMode() {}
void TestGetVideoCols() {}
void TestGetVideoPage() {}
void TestGetVideoInfo() {}
void TestInitVideo() {}
void TestSetVideoPage() {}
void TestCursorPosition() {}
void TestClrWin() {}
void TestColorMsg() {}
void TestEditSt() {}
void TestWriteSt() {}
void TestWriteStln() {}

}  // namespace scrtest
