// Fill routines: columns, rows and rectangles of characters, attributes or cells.
#pragma once

#include <stdint.h>
