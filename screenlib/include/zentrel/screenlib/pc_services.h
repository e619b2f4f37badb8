// The PC services the screen library stands on: video BIOS, keyboard BIOS, DOS clock, mouse
// driver, I/O ports, the interrupt flag and the text video memory. The library reaches the PC
// only through this interface; the virtual PC (vpc) implements it, and a program may install
// its own implementation with UsePcServices.
//
// Rows and columns are 0-based bytes, as the BIOS takes them. The header is C++17: the library
// is used from projects on any standard since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#if __cplusplus >= 202002L
#include <span>  // ByteView is a borrowed range there, so it converts to std::span
#endif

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
template <typename Byte>
class BasicByteView {
 public:
  constexpr BasicByteView() = default;
  constexpr BasicByteView(Byte* data, size_t size) : data_(data), size_(size) {}
  // A view of bytes converts to a view of constant bytes.
  template <typename From, typename = std::enable_if_t<std::is_same_v<const From, Byte> &&
                                                       !std::is_same_v<From, Byte>>>
  constexpr BasicByteView(BasicByteView<From> from) : data_(from.data()), size_(from.size()) {}

  constexpr Byte* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr Byte& operator[](size_t i) const { return data_[i]; }
  constexpr Byte* begin() const { return data_; }
  constexpr Byte* end() const { return data_ + size_; }

 private:
  Byte* data_ = nullptr;
  size_t size_ = 0;
};

using ByteView = BasicByteView<uint8_t>;
using ConstByteView = BasicByteView<const uint8_t>;

// A run of back-to-back CPU accesses to video memory: `count` accesses of `width` bytes (1 or 2),
// and `times` such runs one after another (the rows of a frame).
//
// A record of width 0 is a repeat instead: the `count` records just before it, none of them a
// repeat, are made again `times` more times, in the same order (a group of runs that repeats
// for every row of a rectangle).
struct VideoAccessRun {
  uint32_t count;
  uint8_t width;
  uint32_t times;

  static constexpr VideoAccessRun Repeat(uint32_t records, uint32_t times) {
    return {records, 0, times};
  }
  constexpr bool repeats() const { return width == 0; }
};

// The sum over every access the records stand for, repeats included, of `weight(width)`.
template <typename Weight>
uint64_t WeighVideoAccesses(const VideoAccessRun* runs, uint32_t run_count, Weight weight) {
  const auto plain = [&](const VideoAccessRun& run) {
    return run.repeats() ? 0 : uint64_t{run.count} * run.times * weight(run.width);
  };
  uint64_t total = 0;
  for (const VideoAccessRun* run = runs; run != runs + run_count; ++run) {
    if (!run->repeats()) {
      total += plain(*run);
      continue;
    }
    uint64_t group = 0;
    for (const VideoAccessRun* r = run - run->count; r != run; ++r) group += plain(*r);
    total += group * run->times;
  }
  return total;
}

// What one routine's work in video memory owes the PC's accounting: its runs of accesses in the
// order it made them, and the mouse pointer hidden and shown again `pointer_pairs` times around
// them (once per block operation, as a careful program does).
struct VideoWork {
  const VideoAccessRun* runs;
  uint32_t run_count;
  uint32_t pointer_pairs;
};

// The library's direct work in video memory that the PC has yet to account for. It is kept in
// the PC, so that a routine adds to it without a call, and handed over through NoteVideoWork.
struct VideoBacklog {
  static constexpr uint32_t kMaxRuns = 64;
  // A PC that allows a backlog hears of it after this many routines at the latest.
  static constexpr uint32_t kMaxRoutines = 64;

  VideoAccessRun runs[kMaxRuns];
  uint32_t run_count = 0;
  uint32_t pointer_pairs = 0;
  uint32_t routines = 0;

  bool empty() const { return run_count == 0 && pointer_pairs == 0; }
  // All of the work, leaving the backlog empty; its runs stay valid until the backlog grows.
  VideoWork Take() {
    const VideoWork work = {runs, run_count, pointer_pairs};
    run_count = 0;
    pointer_pairs = 0;
    routines = 0;
    return work;
  }
};

class PcServices {
 public:
  PcServices() = default;
  // A copy is a machine of its own: the original's backlog is settled first, so both account
  // for it, and the copy asks for its own video memory.
  PcServices(const PcServices& other) : allows_video_backlog_(other.allows_video_backlog_) {
    const_cast<PcServices&>(other).SettleVideoBacklog();
  }
  PcServices& operator=(const PcServices& other) {
    if (this == &other) return *this;
    const_cast<PcServices&>(other).SettleVideoBacklog();
    video_memory_ = {};
    video_backlog_ = {};
    allows_video_backlog_ = other.allows_video_backlog_;
    return *this;
  }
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

  // Keyboard BIOS, interrupt 16h function 00h: waits for a key.
  virtual KeyPair WaitForKey() = 0;
  // Function 05h: stores a key behind those waiting; false when the PC takes none.
  virtual bool StoreKey(KeyPair key) {
    (void)key;
    return false;
  }

  // DOS time of day, interrupt 21h function 2Ch.
  virtual TimeOfDay ReadTimeOfDay() = 0;

  // Mouse driver, interrupt 33h functions 2 and 1.
  virtual void HideMousePointer() = 0;
  virtual void ShowMousePointer() = 0;

  virtual uint8_t ReadPort(uint16_t port) = 0;
  virtual void WritePort(uint16_t port, uint8_t value) = 0;
  virtual void DisableInterrupts() = 0;  // CLI
  virtual void EnableInterrupts() = 0;   // STI

  // The text video memory: kVideoMemorySize bytes from B000:0000. The library asks for it once
  // per routine and works on it directly; of a PC that allows a backlog it asks only once, and
  // such a PC gives the same bytes for its whole life.
  virtual ByteView VideoMemory() = 0;
  // The CPU has just made these accesses to video memory, back to back after any made before.
  // On a real PC they take bus time and, on a colour adapter, disturb the picture while the beam
  // is in the visible area; a virtual PC advances its display timing by them. The library notes
  // a routine's direct work from the backlog, when the routine ends or, where the PC allows a
  // backlog, when the backlog is full; each access or burst of the retrace-synchronised path at
  // once, before it polls the status port again. The mouse pointer pairs are counted before
  // anything here may throw (a front end may end the program from it).
  virtual void NoteVideoWork(const VideoWork& work) = 0;

  // One run of `count` accesses of `width` bytes, with no mouse pointer pairs.
  void NoteVideoAccesses(uint32_t count, uint8_t width) {
    const VideoAccessRun run = {count, width, 1};
    NoteVideoWork({&run, 1, 0});
  }

  // --- What the library works on directly, reached without a call ---
  ByteView video_memory() {
    if (!allows_video_backlog_) return VideoMemory();
    if (video_memory_.data() == nullptr) video_memory_ = VideoMemory();
    return video_memory_;
  }
  VideoBacklog& video_backlog() { return video_backlog_; }
  // Whether the library may leave its work in the backlog when a routine ends.
  bool allows_video_backlog() const { return allows_video_backlog_; }
  void SettleVideoBacklog() {
    if (!video_backlog_.empty()) NoteVideoWork(video_backlog_.Take());
  }

 protected:
  // For an implementation that settles the backlog before it does anything else and before
  // anything reads its accounting: the library then notes its direct work for many routines at
  // once instead of calling NoteVideoWork at the end of each.
  void AllowVideoBacklog() { allows_video_backlog_ = true; }

 private:
  ByteView video_memory_;
  VideoBacklog video_backlog_;
  bool allows_video_backlog_ = false;
};

namespace detail {
extern PcServices* installed_pc_services;
PcServices& InstallDefaultPcServices();
}  // namespace detail

// The services the library uses. Until UsePcServices is called these are DefaultPcServices().
// Inline: every routine starts here.
inline PcServices& CurrentPcServices() {
  PcServices* const installed = detail::installed_pc_services;
  return installed != nullptr ? *installed : detail::InstallDefaultPcServices();
}

// The services of a program that installs none. The virtual PC library supplies a headless
// virtual PC with a colour adapter in mode 3; a program that links no virtual PC supplies its
// own definition.
PcServices& DefaultPcServices();

// Installs the services the library uses from now on. Pre: `services` outlives every later
// library call.
void UsePcServices(PcServices& services);

}  // namespace zentrel

#if __cplusplus >= 202002L
template <typename Byte>
inline constexpr bool std::ranges::enable_borrowed_range<zentrel::BasicByteView<Byte>> = true;
#endif
