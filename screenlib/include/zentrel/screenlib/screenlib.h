// The Zentrel screen library: text-mode routines that write the shown page of video memory
// directly. Coordinates are 1-based (column 1 to VideoCols, row 1 to 25), arguments are 16-bit
// words of which routines use the bytes they name, and strings are NUL-terminated. C and C++
// programs include this header and call the same C routines; C++ programs may also have the save
// routines check a sized buffer (zentrel::checked, save_restore.h).
#pragma once

#include <zentrel/screenlib/cp437_from_utf8.h>
#include <zentrel/screenlib/cursor_window.h>
#include <zentrel/screenlib/editor.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/mouse.h>
#include <zentrel/screenlib/save_restore.h>
#include <zentrel/screenlib/scroll.h>
#include <zentrel/screenlib/snapshot.h>
#include <zentrel/screenlib/strings.h>
#include <zentrel/screenlib/video_state.h>
