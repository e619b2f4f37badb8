// The fuzzers' assertion: a property of the result that must hold for every input. A failure
// names the file and line and aborts, which the fuzzer reports with the input that did it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zentrel::fuzz {

inline void Require(bool holds, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "property broken at %s:%d\n", file, line);
  std::abort();
}

}  // namespace zentrel::fuzz
