// String output: ColorMsg, WriteSt, WriteStln, RvsAttr.
#pragma once

#include <stdint.h>
