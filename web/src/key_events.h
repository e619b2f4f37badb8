// The browser's key events as the PC's BIOS reports them: the key by its place on a US keyboard
// (KeyboardEvent.code), with its modifiers; a character the layout types beyond ASCII as its code
// page 437 byte; pasted text as the keys that type it.
#pragma once

#include <zentrel/screenlib/pc_services.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace zentrel::web::detail {

using zentrel::KeyPair;

struct KeyEvent {
  std::string_view code;  // KeyboardEvent.code, such as "KeyA", "Numpad7", "F10"
  std::string_view key;   // KeyboardEvent.key: the character typed, or the key's name
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // Meta counts as Alt
  bool caps_lock = false;
};

// The pair a key press gives; nothing for a key the PC lacks (a modifier alone, say) or a
// combination it cannot make (Ctrl-1).
std::optional<KeyPair> PairOfKeyEvent(const KeyEvent& event);

// The keys that type `utf8`: ASCII through its own key, other characters as their code page 437
// byte, a line break as Enter; characters the PC lacks and other control characters are left
// out, and so is everything after the first `limit` keys. Malformed UTF-8 is skipped byte by byte.
std::vector<KeyPair> PairsOfText(std::string_view utf8, size_t limit);

}  // namespace zentrel::web::detail
