// Runs seeded random scripts of the library's routines on a colour PC (modes 3 and 1) and a
// monochrome PC (mode 7) and prints, after every call, all that a program or the PC can observe:
// video memory (hashed), the public variables, every page's cursor, the BIOS state, the mouse
// pointer counts, the interrupt flag, the beam's counters and clock, and the PC's cycles. Two
// builds of the library that print the same trace behave the same.
//
//   state_trace [calls] [seed]
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/vpc/virtual_pc.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

using zentrel::vpc::VirtualPc;

// Mixes in eight bytes at a time, then the remaining ones singly: 13 bytes are one word and five
// bytes. Passing an earlier result as the last argument chains several blocks into one hash. Words
// are taken in the machine's byte order, so hashes compare only between machines that share it. A
// size of 0 returns the start value and never touches the pointer.
uint64_t Hash(const uint8_t* bytes, size_t size, uint64_t hash = 14695981039346656037ull) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
    // Multiplying carries bits only upwards, so the high half is folded down to let it affect the
    // low bits as well.
    hash ^= hash >> 29;
  }
  for (size_t i = size & ~size_t{7}; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Draws random calls and prints the state after each. Everything random comes from one generator
// in a fixed sequence, so one draw added or removed changes the rest of the script; traces are
// comparable only if both builds run the same script code. It keeps references to the two PCs,
// which must outlive it.
class Script {
 public:
  Script(uint32_t seed, VirtualPc& colour, VirtualPc& mono)
      : random_(seed), colour_(colour), mono_(mono), buffer_(8192) {}

  void Step(uint64_t call) {
    const char* name = Call();
    Print(call, name);
  }

 private:
  // A plain remainder, since the standard fixes the numbers of mt19937 for a seed but leaves those
  // of its distributions to each library. n must not be 0.
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }
  bool Chance(uint32_t in) { return Below(in) == 0; }
  // Mostly on the screen, sometimes off it or 0.
  uint16_t Col() { return static_cast<uint16_t>(Chance(10) ? Below(100) : 1 + Below(VideoCols)); }
  // One time in ten 0 to 29, otherwise 1 to 25.
  uint16_t Row() { return static_cast<uint16_t>(Chance(10) ? Below(30) : 1 + Below(25)); }
  uint16_t Word() { return static_cast<uint16_t>(random_()); }
  // Mixes sizes on purpose: 0 to 3 for the edge cases, up to 99 for about a row, up to 2099 for
  // just over a page of 2000 cells, and now and then a full 16-bit value.
  uint16_t Count() {
    switch (Below(4)) {
      case 0:
        return static_cast<uint16_t>(Below(4));
      case 1:
        return static_cast<uint16_t>(Below(100));
      case 2:
        return static_cast<uint16_t>(Below(2100));
      default:
        return static_cast<uint16_t>(Chance(4) ? Word() : Below(30));
    }
  }
  VirtualPc& pc() { return on_mono_ ? mono_ : colour_; }

  // The caller's buffer, or now and then a place in video memory itself.
  uint8_t* Buffer(size_t bytes) {
    // A request larger than the 8192 bytes of buffer_ gives null, and the caller skips its
    // routine.
    if (bytes > buffer_.size()) return nullptr;
    if (Chance(8)) {
      uint8_t* memory = pc().VideoMemory().data();
      // The start is limited so that all the bytes fit before the end of video memory, and the + 1
      // lets the last such place be drawn too. Here the routine's source and destination can
      // overlap.
      return memory + Below(static_cast<uint32_t>(zentrel::kVideoMemorySize - bytes + 1));
    }
    return buffer_.data();
  }
  const char* Text() {
    // The text is valid only until the next call, which overwrites it. The length is at most 189,
    // so the closing zero always has room.
    static char text[200];
    const uint32_t length = Below(Chance(5) ? 190 : 20);
    for (uint32_t i = 0; i < length; ++i) {
      text[i] = static_cast<char>(Chance(12) ? "\r\n\a\b\t"[Below(5)] : 32 + Below(200));
      if (text[i] == 0) text[i] = 'x';
    }
    text[length] = 0;
    return text;
  }

  // Makes one call and returns its name for the trace. The bound of 34 covers cases 0 to 32 and
  // the default, so a new case needs a larger bound to be reached without taking the place of
  // Mode.
  const char* Call() {
    switch (Below(34)) {
      case 0:
        FillColAttr(Col(), Row(), Count(), Word());
        return "FillColAttr";
      case 1:
        FillColChar(Col(), Row(), Count(), Word());
        return "FillColChar";
      case 2:
        FillColCell(Col(), Row(), Count(), Word());
        return "FillColCell";
      case 3:
        FillRowAttr(Col(), Row(), Count(), Word());
        return "FillRowAttr";
      case 4:
        FillRowChar(Col(), Row(), Count(), Word());
        return "FillRowChar";
      case 5:
        FillRowCell(Col(), Row(), Count(), Word());
        return "FillRowCell";
      case 6:
        FillFrameAttr(Col(), Row(), Col(), Row(), Word());
        return "FillFrameAttr";
      case 7:
        FillFrameChar(Col(), Row(), Col(), Row(), Word());
        return "FillFrameChar";
      case 8:
        FillFrameCell(Col(), Row(), Col(), Row(), Word());
        return "FillFrameCell";
      case 9:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
        // Six case numbers lead here and six routines are behind them, so each frame routine is as
        // likely as a routine with a case of its own.
        return Frame(Below(6));
      case 15:
      case 16: {
        // Drawn into variables first, because the count decides how large the buffer must be
        // before the call is made.
        const uint16_t col = Col(), row = Row(), count = Count();
        uint8_t* buffer = Buffer(zentrel::ScrnRunBytes(count));
        if (buffer == nullptr) return "GetScrn skipped";
        if (Below(2) == 0) {
          GetScrn(col, row, count, buffer);
          return "GetScrn";
        }
        PutScrn(col, row, count, buffer);
        return "PutScrn";
      }
      case 17:
        ScrollLeft(Col(), Row(), Col(), Row(), Word(), Count());
        return "ScrollLeft";
      case 18:
        ScrollRight(Col(), Row(), Col(), Row(), Word(), Count());
        return "ScrollRight";
      case 19:
        ScrollUp(Col(), Row(), Col(), Row(), Word(), Count());
        return "ScrollUp";
      case 20:
        ScrollDown(Col(), Row(), Col(), Row(), Word(), Count());
        return "ScrollDown";
      case 21:
        ColorMsg(Col(), Row(), Word(), Text());
        return "ColorMsg";
      case 22:
        WriteSt(Text());
        return "WriteSt";
      case 23:
        WriteStln(Text());
        return "WriteStln";
      case 24:
        GotoxyAbs(Col(), Row());
        return "GotoxyAbs";
      case 25:
        // Start and end are drawn apart, each 0 to 63, so the start may lie after the end.
        SetCursorSize(Word() & 0x3F, Word() & 0x3F);
        return "SetCursorSize";
      case 26:
        SetWin(Col(), Row(), Col(), Row());
        return "SetWin";
      case 27:
        ClrWin(Col(), Row(), Col(), Row(), Word());
        return "ClrWin";
      case 28:
        // All seven arguments are full 16-bit values, not coordinates near the screen as in the
        // calls above.
        FrameWin(Word(), Word(), Word(), Word(), Word(), Word(), Word());
        return "FrameWin";
      case 29:
        SetVideoPage(static_cast<uint16_t>(Below(10)));
        return "SetVideoPage";
      case 30:
        BorderColor(Word());
        return "BorderColor";
      case 31:
        SnowCheck = static_cast<uint8_t>(Below(2));
        return "SnowCheck";
      case 32:
        // A segment near the end of the buffer, so runs fall partly outside it.
        VideoSeg =
            static_cast<uint16_t>(0xB000 + (Chance(2) ? Below(0x1000) : 0xF00 + Below(0x100)));
        return "VideoSeg";
      default:
        return Mode();
    }
  }

  // Kinds 0 to 2 save a frame and 3 to 5 put one back, each in the order attribute, character,
  // cell.
  const char* Frame(uint32_t kind) {
    // The corners are drawn independently, so left may exceed right and top may exceed bottom.
    const uint16_t left = Col(), top = Row(), right = Col(), bottom = Row();
    // Kinds 2 and 5 handle whole cells, a character and an attribute, and need two bytes for each.
    const size_t cell_bytes = kind % 3 == 2 ? 2 : 1;
    uint8_t* buffer = Buffer(zentrel::FrameImageBytes(left, top, right, bottom, cell_bytes));
    if (buffer == nullptr) return "Frame skipped";
    switch (kind) {
      case 0:
        GetFrameAttr(left, top, right, bottom, buffer);
        return "GetFrameAttr";
      case 1:
        GetFrameChar(left, top, right, bottom, buffer);
        return "GetFrameChar";
      case 2:
        GetFrameCell(left, top, right, bottom, buffer);
        return "GetFrameCell";
      case 3:
        PutFrameAttr(left, top, right, bottom, buffer);
        return "PutFrameAttr";
      case 4:
        PutFrameChar(left, top, right, bottom, buffer);
        return "PutFrameChar";
      default:
        PutFrameCell(left, top, right, bottom, buffer);
        return "PutFrameCell";
    }
  }

  // Picks the monochrome PC one time in three and starts a text mode on it. The PC left behind
  // keeps its state, and the script meets it again on a later switch.
  const char* Mode() {
    on_mono_ = Chance(3);
    // Must come before InitVideo, so that the mode is set on the PC just chosen.
    zentrel::UsePcServices(pc());
    pc().beam().set_logging(Chance(2));
    // Kept across InitVideo so that the snow setting drawn by the script holds on, whatever
    // InitVideo makes of it.
    const uint8_t snow = SnowCheck;
    InitVideo(on_mono_ ? 7 : (Chance(2) ? 1 : 3));
    SnowCheck = snow;
    return "InitVideo";
  }

  // Prints the state of the PC in use only; a change to the other would show after the next switch
  // to it.
  void Print(uint64_t call, const char* name) {
    VirtualPc& pc = this->pc();
    zentrel::vpc::CrtBeam& beam = pc.beam();
    uint64_t log_hash = Hash(nullptr, 0);
    for (const zentrel::vpc::AccessRecord& r : beam.log()) {
      // The fields are widened into an array of equal words, so that no padding bytes of the
      // record get into the hash.
      const uint64_t fields[] = {
          r.count, r.width, r.interrupts_disabled, r.vertical_retrace, r.display_inactive, r.snow};
      log_hash = Hash(reinterpret_cast<const uint8_t*>(fields), sizeof fields, log_hash);
    }
    const size_t log_size = beam.log().size();
    // The beam's counters are cleared after every call, so the totals are kept here and run on
    // over both PCs. The log's size and hash are taken before the clearing as well.
    snow_ += beam.snow();
    accesses_ += beam.accesses();
    status_reads_ += beam.status_reads();
    beam.ClearCounters();
    const zentrel::ByteView memory = pc.VideoMemory();
    std::printf("%" PRIu64 " %s %d mem=%016" PRIx64 " buf=%016" PRIx64 "\n", call, name, on_mono_,
                Hash(memory.data(), memory.size()), Hash(buffer_.data(), buffer_.size()));
    std::printf(" vars %u %u %u %04X %04X %04X %04X %u %u %u\n", VideoMode, VideoPage, VideoCols,
                CursorSize, VideoSeg, WinUpperLeft, WinLowerRight, InsertMode, SnowCheck, TextAttr);
    std::printf(" bios %u %u %u %u %u %u", pc.mode_info().mode, pc.mode_info().columns,
                pc.shown_page(), pc.cursor_start_line(), pc.cursor_end_line(), pc.border_colour());
    // Every page's cursor is printed, not just the shown one, so a routine that moves the wrong
    // cursor changes the trace.
    for (uint8_t page = 0; page < zentrel::vpc::kMaxPages; ++page) {
      std::printf(" %u,%u", pc.cursor(page).row, pc.cursor(page).column);
    }
    std::printf("\n mouse %d %u %u if %d %u ports %" PRIu64 " cycles %" PRIu64 "\n",
                pc.mouse().counter, pc.mouse().hides, pc.mouse().shows, pc.interrupts_enabled(),
                pc.interrupt_disables(), pc.port_reads(), pc.cycles());
    // Snow, accesses and status reads are totals for the whole run, while the clock belongs to the
    // current PC and can jump when the script changes PCs.
    std::printf(" beam clock %" PRIu64 " snow %" PRIu64 " accesses %" PRIu64 " status %" PRIu64
                " log %zu %016" PRIx64 "\n",
                beam.clock(), snow_, accesses_, status_reads_, log_size, log_hash);
  }

  std::mt19937 random_;
  VirtualPc& colour_;
  VirtualPc& mono_;
  std::vector<uint8_t> buffer_;
  // Starts false to agree with main, which connects the library to the colour PC first.
  bool on_mono_ = false;
  uint64_t snow_ = 0, accesses_ = 0, status_reads_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // An argument that is not a number reads as 0, which for the calls means an empty trace.
  const uint64_t calls = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  VirtualPc colour(zentrel::vpc::AdapterKind::kColour);
  VirtualPc mono(zentrel::vpc::AdapterKind::kMonochrome);
  // The library needs a PC behind it before InitVideo can set a mode, and the variables are reset
  // first so that each run starts from the same state.
  zentrel::UsePcServices(colour);
  ResetVideoState();
  InitVideo(3);
  Script script(seed, colour, mono);
  for (uint64_t call = 0; call < calls; ++call) script.Step(call);
  return 0;
}
