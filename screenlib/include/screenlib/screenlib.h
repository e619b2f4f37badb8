// The Zentrel screen library: text-mode routines that write the shown page of video memory
// directly. Coordinates are 1-based (column 1 to VideoCols, row 1 to 25), arguments are 16-bit
// words of which routines use the bytes they name, and strings are NUL-terminated. A C program
// includes this header; C++ programs also get std::span overloads for the caller's buffers.
#pragma once

#include <screenlib/cursor_window.h>
#include <screenlib/editor.h>
#include <screenlib/fill.h>
#include <screenlib/keyboard.h>
#include <screenlib/save_restore.h>
#include <screenlib/scroll.h>
#include <screenlib/strings.h>
#include <screenlib/video_state.h>
