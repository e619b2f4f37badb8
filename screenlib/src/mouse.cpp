/*
 * Passes mouse requests to the PC services and unpacks the structures that come back for C
 * callers: buttons or a count as the return value, coordinates through pointers. No state is kept
 * here, and the services are looked up on each call, so a change made with UsePcServices applies
 * from the next one.
 */
#include <zentrel/screenlib/mouse.h>
#include <zentrel/screenlib/pc_services.h>

namespace {

// Each pointer is tested on its own, so a caller can pass null for a coordinate it does not need.
void Store(zentrel::MousePosition position, uint16_t* x, uint16_t* y) {
  if (x != nullptr) *x = position.x;
  if (y != nullptr) *y = position.y;
}

}  // namespace

extern "C" uint16_t MouseReset(void) { return zentrel::CurrentPcServices().ResetMouse(); }

extern "C" void MouseShow(void) { zentrel::CurrentPcServices().ShowMousePointer(); }

extern "C" void MouseHide(void) { zentrel::CurrentPcServices().HideMousePointer(); }

extern "C" uint16_t MouseState(uint16_t* x, uint16_t* y) {
  const zentrel::MouseStatus status = zentrel::CurrentPcServices().ReadMouse();
  Store(status.position, x, y);
  return status.buttons;
}

extern "C" void MouseMoveTo(uint16_t x, uint16_t y) {
  zentrel::CurrentPcServices().MoveMouse({x, y});
}

extern "C" uint16_t MousePresses(uint16_t button, uint16_t* x, uint16_t* y) {
  const zentrel::MouseClicks presses = zentrel::CurrentPcServices().TakeMousePresses(button);
  Store(presses.last, x, y);
  return presses.count;
}

extern "C" uint16_t MouseReleases(uint16_t button, uint16_t* x, uint16_t* y) {
  const zentrel::MouseClicks releases = zentrel::CurrentPcServices().TakeMouseReleases(button);
  Store(releases.last, x, y);
  return releases.count;
}

extern "C" void MouseLimitX(uint16_t min, uint16_t max) {
  zentrel::CurrentPcServices().LimitMouseX(min, max);
}

extern "C" void MouseLimitY(uint16_t min, uint16_t max) {
  zentrel::CurrentPcServices().LimitMouseY(min, max);
}

extern "C" void MouseTextPointer(uint16_t screen_mask, uint16_t cursor_mask) {
  zentrel::CurrentPcServices().SetTextPointer(screen_mask, cursor_mask);
}

// Position and buttons go in as one change; the result is 1 if the services accepted it and 0 if
// not.
extern "C" int ZentrelQueueMouse(uint16_t x, uint16_t y, uint16_t buttons) {
  return zentrel::CurrentPcServices().StoreMouseChange({{x, y}, buttons}) ? 1 : 0;
}
