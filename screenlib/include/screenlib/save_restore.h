// Frame and screen save/restore.
#pragma once

#include <stdint.h>
