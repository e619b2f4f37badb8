// Scrolling: sideways in video memory, up and down through the BIOS.
#pragma once

#include <stdint.h>
