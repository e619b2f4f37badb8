// The keyboard protocols a terminal may speak beyond its legacy sequences, asked for at start so
// that every PC key combination arrives unambiguously, and given back on every way out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentrel::terminal::detail {

enum class KeyProtocol {
  kLegacy,           // the terminal's own sequences: Esc is told from a sequence by a pause
  kKitty,            // the kitty keyboard protocol, disambiguation: Esc and Alt are reports
  kModifyOtherKeys,  // xterm's modifyOtherKeys (tmux's extended keys): Esc stands alone
};

// Sent at start: the kitty keyboard flags, the terminal's name and version (XTVERSION), and the
// device attributes, which every terminal of the kind answers and answers last, so that its answer
// ends the wait however many of the others went unanswered.
inline constexpr std::string_view kKeyboardQueries = "\x1b[?u\x1b[>q\x1b[c";

// What the terminal answered to the queries at start.
struct TerminalAnswers {
  std::optional<unsigned> kitty_flags;  // CSI ? flags u: it speaks the kitty keyboard protocol
  std::string version;                  // DCS > | name and version ST (XTVERSION)
  bool device_attributes = false;       // CSI ? ... c, which every terminal sends last
};

struct KeyboardMode {
  KeyProtocol protocol = KeyProtocol::kLegacy;
  std::string enter;  // sent once the terminal is taken, and again after a stop
  std::string leave;  // sent on every way out and before a stop
};

// The protocol the answers show the terminal speaks: kitty's where it answered the flags query
// (pushed, and popped again on leaving, so the shell's own entry is back), else modifyOtherKeys
// at level 2 where it named itself as xterm or tmux (set, and reset to the terminal's default on
// leaving), else none.
KeyboardMode KeyboardModeOf(const TerminalAnswers& answers);

}  // namespace zentrel::terminal::detail
