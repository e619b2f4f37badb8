// The line editor EditSt.
#pragma once

#include <stdint.h>
