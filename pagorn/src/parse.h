// Small text helpers shared by the parameter file and the dot commands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pagorn {

// Reads a number the lenient way: white space, an optional sign, decimal digits up to the first
// other character; no digits give 0. Values beyond the 32-bit range stop at its limits.
int32_t ReadNumber(const char* text);

// True when the first n characters of `line` are `word`, ignoring the case of ASCII letters.
// `word` is lower case and at least n characters long.
bool StartsWithWord(const char* line, const char* word, std::size_t n);

}  // namespace pagorn
