/*
 * Builds a table of terminal descriptions on first use, loading the listed types from terminfo one
 * after another, and returns that same table afterwards.
 */
#include "terminals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace zentrel::fuzz {
namespace {

constexpr const char* kTypes[] = {
    "xterm-256color", "xterm", "vt100", "vt220",      "linux", "screen-256color", "tmux-256color",
    "rxvt-unicode",   "kitty", "putty", "xterm-mono", "ansi",  "konsole-256color"};

std::vector<Terminal> Load() {
  std::vector<Terminal> terminals;
  const int fd = open("/dev/null", O_WRONLY);
  for (const char* type : kTypes) {
    const std::optional<terminal::detail::Capabilities> caps =
        terminal::detail::LoadCapabilities(fd, type);
    // A skipped type leaves no gap, so the same index can mean another terminal on another
    // machine.
    if (!caps) continue;
    Terminal terminal{type, *caps, {}};
    // The lookup names no terminal type, so it has to run before UnloadTerminfo below.
    const auto keep = [&terminal](const char* name) {
      if (const auto value = terminal::detail::TerminfoString(name))
        terminal.keys.emplace(name, *value);
    };
    for (const terminal::detail::TerminfoKey& key : terminal::detail::kTerminfoKeys) keep(key.name);
    keep("kbs");
    terminal::detail::UnloadTerminfo();
    terminals.push_back(std::move(terminal));
  }
  if (fd >= 0) close(fd);
  // The renderer fuzzer takes a byte modulo the list's size, which must not be zero.
  if (terminals.empty()) std::abort();  // no terminfo at all: nothing to fuzz against
  return terminals;
}

}  // namespace

const std::vector<Terminal>& Terminals() {
  static const std::vector<Terminal> terminals = Load();
  return terminals;
}

}  // namespace zentrel::fuzz
