#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "pagorn.h"

namespace {

// UTF-8 when the locale's character set is; a locale that is named but not installed counts
// by its name.
pagorn::CharMode ModeOfLocale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? pagorn::CharMode::kUtf8
                                                           : pagorn::CharMode::kBytes;
  }
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view name = value;
    const bool utf8 = name.find(".UTF-8") != name.npos || name.find(".utf8") != name.npos ||
                      name.find(".utf-8") != name.npos || name.find(".UTF8") != name.npos;
    return utf8 ? pagorn::CharMode::kUtf8 : pagorn::CharMode::kBytes;
  }
  return pagorn::CharMode::kBytes;
}

// Out of memory: says so and ends with status 1. No exception: there may be no memory left to
// throw one, and then the C++ runtime aborts.
[[noreturn]] void OutOfMemory() {
  constexpr std::string_view kMessage = "pagorn: out of memory\n";
  [[maybe_unused]] const ssize_t written = ::write(2, kMessage.data(), kMessage.size());
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(OutOfMemory);
  // A closed output pipe ends the program the way it ends the standard tools.
  std::signal(SIGPIPE, SIG_DFL);
  pagorn::FdSource in(0, false);
  pagorn::FdSink out(1);
  pagorn::FdSink err(2);
  return pagorn::RunPagorn(argc, argv, in, out, err, {ModeOfLocale()});
}
