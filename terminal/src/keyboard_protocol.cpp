#include "keyboard_protocol.h"

namespace zentrel::terminal::detail {

KeyboardMode KeyboardModeOf(const TerminalAnswers& answers) {
  if (answers.kitty_flags) return {KeyProtocol::kKitty, "\x1b[>1u", "\x1b[<u"};
  // Both have spoken modifyOtherKeys since long before they answered XTVERSION.
  if (answers.version.starts_with("XTerm(") || answers.version.starts_with("tmux ")) {
    return {KeyProtocol::kModifyOtherKeys, "\x1b[>4;2m", "\x1b[>4m"};
  }
  return {};
}

}  // namespace zentrel::terminal::detail
