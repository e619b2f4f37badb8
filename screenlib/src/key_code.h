// The library's key code space: a character key's code is its character plus this base, so
// codes below it are special keys (keyboard.h).
#pragma once

#include <cstdint>

namespace zentrel::detail {

inline constexpr uint16_t kCharacterCodeBase = 0x84;

}  // namespace zentrel::detail
