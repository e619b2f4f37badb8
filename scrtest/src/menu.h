// The main menu: its screen, the reading of a selection and the table of test screens.
#pragma once

#include <cstdint>

namespace scrtest {

inline constexpr int16_t kQuitItem = 41;

// Draws the menu on a cleared full-screen window in attribute 07h (TextAttr is set to it), then
// reads selections after the prompt until one is from 1 to 41, and returns it. Replies out of
// range or no number are ignored; the next is typed on the line below.
int16_t ShowMenu();

using Screen = void (*)();

// The test screen of menu item `selection`, 1 to 40.
Screen ItemScreen(int16_t selection);

}  // namespace scrtest
