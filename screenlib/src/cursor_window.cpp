#include <screenlib/cursor_window.h>
