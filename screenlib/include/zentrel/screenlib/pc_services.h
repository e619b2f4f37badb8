// The PC services the screen library stands on: video BIOS, keyboard BIOS, DOS clock, mouse
// driver, I/O ports, the interrupt flag, the CPU's delay loops and the text video memory. The
// library reaches the PC only through this interface; the virtual PC (vpc) implements it, and a
// program may install its own implementation with UsePcServices. An implementation writes these
// services and nothing else.
//
// Rows and columns are 0-based bytes, as the BIOS takes them. The header is C++17: the library
// is used from projects on any standard since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

namespace zentrel {

// Interrupt 10h function 0Fh.
struct BiosVideoState {
  uint8_t mode;
  uint8_t columns;
  uint8_t page;  // the page shown
};

struct CursorPlace {
  uint8_t row;
  uint8_t column;
};

// A rectangle of the screen for the scroll services, corners included.
struct ScreenRect {
  uint8_t top;
  uint8_t left;
  uint8_t bottom;
  uint8_t right;
};

// Interrupt 16h function 00h: scan code and character (0 for an extended key).
struct KeyPair {
  uint8_t scan;
  uint8_t character;
};

// Interrupt 21h function 2Ch.
struct TimeOfDay {
  uint8_t hours;
  uint8_t minutes;
  uint8_t seconds;
  uint8_t hundredths;
};

// Mouse driver, interrupt 33h: positions are in the driver's virtual screen, 640 x 200 in the text
// modes, where a cell is 8 x 8 in 80 columns and 16 x 8 in 40.
struct MousePosition {
  uint16_t x;
  uint16_t y;
};

// Function 03h: the buttons held (bit 0 left, bit 1 right, bit 2 middle) and where the mouse is.
struct MouseStatus {
  uint16_t buttons;
  MousePosition position;
};

// Functions 05h and 06h: presses or releases of a button since the last ask, and where the last
// one happened.
struct MouseClicks {
  uint16_t count;
  MousePosition last;
};

// A change of the mouse's position and buttons, as the user makes it.
struct MouseChange {
  MousePosition position;
  uint16_t buttons;
};

// Video memory starts at this segment; VideoMemory()[0] is B000:0000.
inline constexpr uint32_t kVideoMemoryBase = 0xB0000;
inline constexpr uint32_t kVideoMemorySize = 0x10000;

// Colour adapter status register and speaker ports.
inline constexpr uint16_t kCrtStatusPort = 0x3DA;
inline constexpr uint8_t kStatusDisplayInactive = 0x01;  // horizontal or vertical retrace
inline constexpr uint8_t kStatusVerticalRetrace = 0x08;
inline constexpr uint16_t kSpeakerControlPort = 0x61;
inline constexpr uint16_t kTimerControlPort = 0x43;
inline constexpr uint16_t kTimerChannel2Port = 0x42;

// A run of bytes somewhere else: a pointer and a size, nothing owned.
class ByteView {
 public:
  ByteView() = default;
  ByteView(uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t& operator[](size_t i) const { return data_[i]; }
  uint8_t* begin() const { return data_; }
  uint8_t* end() const { return data_ + size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// The same for bytes that are only read; a ByteView converts to it.
class ConstByteView {
 public:
  ConstByteView() = default;
  ConstByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  ConstByteView(ByteView bytes) : data_(bytes.data()), size_(bytes.size()) {}

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const uint8_t& operator[](size_t i) const { return data_[i]; }
  const uint8_t* begin() const { return data_; }
  const uint8_t* end() const { return data_ + size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// What the CPU did in video memory outside the retrace waits, as one library routine or one
// synchronised access did it: accesses of one byte and of one word, made back to back, and block
// operations, around each of which the mouse pointer was hidden (interrupt 33h function 2) and
// shown again (function 1). On a real PC the accesses take bus time and, on a colour adapter,
// disturb the picture while the beam is in the visible area.
struct VideoWork {
  uint64_t byte_accesses;
  uint64_t word_accesses;
  uint64_t block_operations;
};

// Thrown by WaitForKey once input has ended for good (the terminal closed, a script ran out). The
// library's C routines turn it into a key code; a C++ program may let it unwind to its main
// routine.
class EndOfInput : public std::exception {
 public:
  const char* what() const noexcept override { return "end of input"; }
};

class PcServices {
 public:
  virtual ~PcServices() = default;

  // Video BIOS, interrupt 10h.
  virtual void SetVideoMode(uint8_t mode) = 0;                            // 00h
  virtual void SetCursorShape(uint8_t start_line, uint8_t end_line) = 0;  // 01h
  virtual void SetCursorPlace(uint8_t page, CursorPlace place) = 0;       // 02h
  virtual CursorPlace ReadCursorPlace(uint8_t page) = 0;                  // 03h
  virtual void ShowPage(uint8_t page) = 0;                                // 05h
  // 06h / 07h: lines 0 blanks the rectangle; new lines get `attribute`.
  virtual void ScrollUp(uint8_t lines, uint8_t attribute, ScreenRect rect) = 0;
  virtual void ScrollDown(uint8_t lines, uint8_t attribute, ScreenRect rect) = 0;
  virtual void SetBorderColor(uint8_t colour) = 0;  // 0Bh, BH 0
  virtual BiosVideoState ReadVideoState() = 0;      // 0Fh
  // 0Eh, teletype output at the cursor of the shown page: CR, LF, BS and BEL act; any other byte
  // is written there and the cursor moves on, wrapping at the row's end; the screen scrolls up
  // at the bottom.
  virtual void Teletype(uint8_t character) = 0;

  // Keyboard BIOS, interrupt 16h function 00h: waits for a key. Throws EndOfInput once input has
  // ended for good.
  virtual KeyPair WaitForKey() = 0;
  // Function 01h: whether a key waits, without waiting and without taking it. Throws EndOfInput
  // once input has ended for good and no key waits.
  virtual bool KeyWaiting() = 0;
  // Waits for a key at most `hundredths` hundredths of a second by the DOS clock, as a loop of
  // function 01h and the time of day would: checks at least once, and stores the key in `key`,
  // taken as function 00h takes it, or returns false once the time of day has moved on that far
  // (past midnight too). Throws EndOfInput once input has ended for good and no key waits.
  virtual bool WaitForKeyWithin(uint16_t hundredths, KeyPair& key) = 0;
  // Function 05h: stores a key behind those waiting; false when the PC takes none.
  virtual bool StoreKey(KeyPair key) = 0;

  // DOS time of day, interrupt 21h function 2Ch.
  virtual TimeOfDay ReadTimeOfDay() = 0;

  virtual uint8_t ReadPort(uint16_t port) = 0;
  virtual void WritePort(uint16_t port, uint8_t value) = 0;
  virtual void DisableInterrupts() = 0;  // CLI
  virtual void EnableInterrupts() = 0;   // STI

  // The text video memory: kVideoMemorySize bytes from B000:0000. The library asks for it when a
  // routine starts and works on it directly until the routine ends.
  virtual ByteView VideoMemory() = 0;
  // The CPU has just done this work in video memory, after everything before it. The library
  // notes a routine's work once, when the routine ends; on the retrace-synchronised path it
  // notes each access or burst at once, before it reads the status port again.
  virtual void NoteVideoWork(const VideoWork& work) = 0;
  // The CPU has just run `passes` passes of an empty delay loop: on the PC, only time passes.
  virtual void DelayLoop(uint32_t passes) = 0;

  // Mouse driver, interrupt 33h. A PC without a driver finds no mouse at its reset and does
  // nothing for the others.
  // Function 00h: the number of buttons, 0 without a mouse; the pointer hidden (counter -1) and
  // centred, the limits the whole screen, the counts cleared, the text pointer's masks back.
  virtual uint16_t ResetMouse() = 0;
  virtual void ShowMousePointer() = 0;           // 01h: the counter up, to 0 at most (0 shows it)
  virtual void HideMousePointer() = 0;           // 02h: the counter down
  virtual MouseStatus ReadMouse() = 0;           // 03h
  virtual void MoveMouse(MousePosition to) = 0;  // 04h, kept within the limits
  // 05h / 06h for button 0 left, 1 right, 2 middle; the count starts again from 0.
  virtual MouseClicks TakeMousePresses(uint16_t button) = 0;
  virtual MouseClicks TakeMouseReleases(uint16_t button) = 0;
  // 07h / 08h: the range the mouse moves in, the ends in either order.
  virtual void LimitMouseX(uint16_t min, uint16_t max) = 0;
  virtual void LimitMouseY(uint16_t min, uint16_t max) = 0;
  // 0Ah, software pointer: the pointer's cell shows (cell AND screen_mask) XOR cursor_mask, the
  // cell as a word with the attribute in its high byte.
  virtual void SetTextPointer(uint16_t screen_mask, uint16_t cursor_mask) = 0;
  // For tests: `change` happens once every key waiting now has been read; false when the PC
  // takes no such changes.
  virtual bool StoreMouseChange(MouseChange change) = 0;
};

// The services the library uses. Until UsePcServices is called these are DefaultPcServices().
PcServices& CurrentPcServices();

// The services of a program that installs none. The virtual PC library supplies a headless
// virtual PC with a colour adapter in mode 3; a program that links no virtual PC supplies its
// own definition.
PcServices& DefaultPcServices();

// Installs the services the library uses from now on. Pre: `services` outlives every later
// library call.
void UsePcServices(PcServices& services);

}  // namespace zentrel
