/*
 * Keeps the mouse's position, limits and click counts. Position changes go through MoveTo, which
 * applies the limits and the cell size; Report turns changes of the held buttons into counts,
 * which the Take methods hand out and clear.
 */
#include <zentrel/vpc/mouse_driver.h>

#include <algorithm>
#include <utility>

namespace zentrel::vpc {
namespace {

// `value` within min..max, down to a whole step.
uint16_t Kept(uint16_t value, uint16_t min, uint16_t max, uint16_t step) {
  // With limits 0 to 639 and a step of 8, 700 is first pulled to 639, then rounded down to 632.
  const uint16_t kept = std::clamp(value, min, max);
  return step > 1 ? static_cast<uint16_t>(kept - kept % step) : kept;
}

// The count of `button` and where its last click was; the count starts again from 0.
MouseClicks Take(std::array<MouseClicks, MouseDriver::kButtonCount>& counts, uint16_t button) {
  if (button >= MouseDriver::kButtonCount) return {};
  const MouseClicks taken = counts[button];
  // The place stays, so a second call returns count 0 with the same last click.
  counts[button].count = 0;
  return taken;
}

}  // namespace

uint16_t MouseDriver::Reset() {
  was_reset_ = true;
  counter = -1;
  // The limits are widened before MoveTo, or the old ones could pull the pointer off the centre.
  min_ = {0, 0};
  max_ = {kScreenWidth - 1, kScreenHeight - 1};
  MoveTo({kScreenWidth / 2, kScreenHeight / 2});
  presses_ = {};
  releases_ = {};
  screen_mask_ = kDefaultScreenMask;
  cursor_mask_ = kDefaultCursorMask;
  return buttons_;
}

void MouseDriver::MoveTo(MousePosition to) {
  position_ = {Kept(to.x, min_.x, max_.x, cell_.x), Kept(to.y, min_.y, max_.y, cell_.y)};
}

void MouseDriver::LimitX(uint16_t min, uint16_t max) {
  if (min > max) std::swap(min, max);
  min_.x = min;
  max_.x = max;
  MoveTo(position_);
}

void MouseDriver::LimitY(uint16_t min, uint16_t max) {
  if (min > max) std::swap(min, max);
  min_.y = min;
  max_.y = max;
  MoveTo(position_);
}

void MouseDriver::Report(MouseChange change) {
  MoveTo(change.position);
  // Two buttons give the mask 3, so a third button's bit is dropped.
  const uint16_t fitted = static_cast<uint16_t>((1u << std::min(buttons_, kButtonCount)) - 1);
  const uint16_t held = change.buttons & fitted;
  for (uint16_t button = 0; button < kButtonCount; ++button) {
    const uint16_t bit = static_cast<uint16_t>(1u << button);
    // Only a changed button counts; one held across several reports is a single press.
    if ((held & bit) == (held_ & bit)) continue;
    MouseClicks& clicks = (held & bit) != 0 ? presses_[button] : releases_[button];
    // The count stops at 65,535 instead of wrapping to 0.
    if (clicks.count < 0xFFFF) ++clicks.count;
    clicks.last = position_;
  }
  held_ = held;
}

MouseClicks MouseDriver::TakePresses(uint16_t button) { return Take(presses_, button); }

MouseClicks MouseDriver::TakeReleases(uint16_t button) { return Take(releases_, button); }

}  // namespace zentrel::vpc
