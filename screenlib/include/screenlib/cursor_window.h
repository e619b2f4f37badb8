// Cursor, window, clearing and framing.
#pragma once

#include <stdint.h>
