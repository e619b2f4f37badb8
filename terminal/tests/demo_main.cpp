// A tiny program on the front end for the real-terminal test: it writes straight into video
// memory, shows each key's BIOS pair, and on 'w' works for a while without waiting for keys. On
// 'm' it resets the mouse driver and shows the pointer; every key then shows the mouse's state.
#include <zentrel/screenlib/mouse.h>
#include <zentrel/terminal/terminal.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

void Write(zentrel::vpc::VirtualPc& pc, int row, int column, const std::string& text,
           uint8_t attribute) {
  const zentrel::ByteView memory = pc.VideoMemory();
  const size_t base = pc.ShownPageOffset() + (row * pc.mode_info().columns + column) * 2;
  for (size_t i = 0; i < text.size(); ++i) {
    memory[base + i * 2] = static_cast<uint8_t>(text[i]);
    memory[base + i * 2 + 1] = attribute;
  }
}

void Work(zentrel::vpc::VirtualPc& pc) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (unsigned count = 0; std::chrono::steady_clock::now() < end; ++count) {
    char text[32];
    std::snprintf(text, sizeof text, "working %u", count);
    Write(pc, 4, 0, text, 0x0E);
    pc.NoteVideoWork({0, 1, 0});
  }
  Write(pc, 4, 0, "work done          ", 0x0E);
}

}  // namespace

int main() {
  return zentrel::terminal::RunInTerminal("terminal_demo", [](zentrel::vpc::VirtualPc& pc) {
    Write(pc, 0, 0, "\xC9\xCD\xCD\xBB demo \x01", 0x1F);
    Write(pc, 1, 0, "press keys; q quits", 0x07);
    pc.SetCursorPlace(0, {3, 0});
    bool mouse = false;  // the mouse driver was reset: each key shows its state
    for (unsigned keys = 1;; ++keys) {
      const zentrel::KeyPair key = pc.WaitForKey();
      char text[32];
      std::snprintf(text, sizeof text, "key %02X%02X #%u ", key.scan, key.character, keys % 1000);
      Write(pc, 2, 0, text, 0x07);
      if (key.character == 'q') return;
      if (key.character == 'w') Work(pc);
      if (key.character == 'm') {
        mouse = true;
        std::snprintf(text, sizeof text, "buttons %u", MouseReset());
        Write(pc, 5, 0, text, 0x07);
        MouseShow();
      }
      if (!mouse) continue;
      uint16_t x = 0, y = 0;
      const unsigned buttons = MouseState(&x, &y);
      const unsigned presses = MousePresses(0, nullptr, nullptr);
      char state[64];
      std::snprintf(state, sizeof state, "mouse %u,%u held %u left %u    ", x, y, buttons, presses);
      Write(pc, 6, 0, state, 0x07);
    }
  });
}
