// Calls every public routine of the library in arbitrary order with arbitrary words, on a colour
// or a monochrome PC. Whatever the coordinates, counts, modes and keys:
// - no routine touches memory outside the video buffer or the buffers it is given: every
//   caller's buffer and string is a heap block of exactly the size the routine may use, so the
//   address sanitizer stops at the first byte beyond;
// - the checked (sized) forms copy what the unchecked pointer forms copy, touch nothing beyond
//   the image, and do nothing at all and say so when the buffer is too small;
// - a rectangle or run taken with Get and put back with Put leaves video memory as it was;
// - interrupts are enabled again and the mouse pointer is shown as often as it was hidden after
//   every call, and with the snow check on a colour text mode no call makes snow;
// - the state queries agree with the public variables, a saved cursor shape restores, an
//   attribute reversed twice is itself, a key code is below 999 or the end of input (999) just
//   when input has ended, the time of day is a time of day, the editor's text stays terminated
//   and text converted from UTF-8 is terminated inside its buffer.
// Each input's work is bounded (a budget of cells, smaller on the synchronised path, which waits
// for the retrace at every byte), so every input runs in well under a millisecond.
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/vpc/virtual_pc.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "../fuzz_input.h"
#include "../property.h"

namespace {

using zentrel::fuzz::Input;
using zentrel::fuzz::Require;
using zentrel::vpc::AdapterKind;
using zentrel::vpc::VirtualPc;

// Keys for the line editor and the key routines: the pairs a keyboard gives, from the input.
class Keys : public zentrel::vpc::KeySource {
 public:
  explicit Keys(Input& in) : in_(in) {}
  std::optional<zentrel::KeyPair> NextKey() override {
    if (in_.empty() || left_ == 0) return std::nullopt;
    --left_;
    return zentrel::KeyPair{in_.Byte(), in_.Byte()};
  }
  Polled Poll(std::chrono::milliseconds /*patience*/) override {
    const std::optional<zentrel::KeyPair> key = NextKey();
    return {key, !key};
  }
  void Allow(int keys) { left_ = keys; }

 private:
  Input& in_;
  int left_ = 0;
};

// What a rectangle or run covers, as the routines count it: corners in either order.
uint32_t Side(uint16_t a, uint16_t b) { return uint32_t(a > b ? a - b : b - a) + 1; }
size_t FrameBytes(uint16_t l, uint16_t t, uint16_t r, uint16_t b, bool cells) {
  return size_t{Side(l, r)} * Side(t, b) * (cells ? 2 : 1);
}

bool InTextMode() { return VideoMode <= 3 || VideoMode == 7; }

std::vector<uint8_t> Memory(VirtualPc& pc) {
  return {pc.VideoMemory().begin(), pc.VideoMemory().end()};
}

// A buffer of exactly `size` bytes on the heap, filled from one input byte.
std::vector<uint8_t> Image(size_t size, uint8_t seed) {
  std::vector<uint8_t> image(size);
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(seed + i * 7);
  return image;
}

// A NUL-terminated string of up to 255 bytes from the input in a heap block of its exact size.
std::vector<char> Text(Input& in) {
  std::vector<char> text(in.Byte());
  for (char& c : text) {
    const uint8_t byte = in.Byte();
    c = static_cast<char>(byte != 0 ? byte : ' ');  // the NUL comes last
  }
  text.push_back('\0');
  return text;
}

// The unchecked C routines and the checked C++ forms of one frame copy.
using FrameGet = void (*)(uint16_t, uint16_t, uint16_t, uint16_t, void*);
using FramePut = void (*)(uint16_t, uint16_t, uint16_t, uint16_t, const void*);
using FrameGetSized = bool (*)(uint16_t, uint16_t, uint16_t, uint16_t, std::span<uint8_t>);
using FramePutSized = bool (*)(uint16_t, uint16_t, uint16_t, uint16_t, std::span<const uint8_t>);
struct FrameCopy {
  FrameGet get;
  FramePut put;
  FrameGetSized get_sized;
  FramePutSized put_sized;
  bool cells;
};
#define ZENTREL_FRAME_COPY(kind, cells)                                                       \
  FrameCopy {                                                                                 \
    GetFrame##kind, PutFrame##kind,                                                           \
        [](uint16_t l, uint16_t t, uint16_t r, uint16_t b, std::span<uint8_t> buffer) {       \
          return zentrel::checked::GetFrame##kind(l, t, r, b, buffer);                        \
        },                                                                                    \
        [](uint16_t l, uint16_t t, uint16_t r, uint16_t b, std::span<const uint8_t> buffer) { \
          return zentrel::checked::PutFrame##kind(l, t, r, b, buffer);                        \
        },                                                                                    \
        cells                                                                                 \
  }
const FrameCopy kFrameCopies[] = {ZENTREL_FRAME_COPY(Attr, false), ZENTREL_FRAME_COPY(Char, false),
                                  ZENTREL_FRAME_COPY(Cell, true)};
#undef ZENTREL_FRAME_COPY

class Session {
 public:
  Session(VirtualPc& pc, Input& in, Keys& keys) : pc_(pc), in_(in), keys_(keys) {}

  void Step() {
    const uint16_t a = in_.Coordinate(), b = in_.Coordinate(), c = in_.Coordinate(),
                   d = in_.Coordinate(), e = in_.Word();
    const uint8_t choice = in_.Byte();
    const uint64_t snow = pc_.beam().snow();
    const int mouse = pc_.mouse().counter;
    const bool clean =
        VideoMode != 7 && VideoMode <= 3 && SnowCheck != 0 && pc_.adapter() == AdapterKind::kColour;
    Call(choice % 38, a, b, c, d, e);
    Require(pc_.interrupts_enabled());
    Require(pc_.mouse().counter == mouse);
    if (clean) Require(pc_.beam().snow() == snow);
  }

  bool Exhausted() const { return work_ >= budget(); }

 private:
  // Cells a call may touch before the input has had its share.
  uint32_t budget() const { return SnowCheck && VideoMode != 7 ? 1500 : 40000; }
  // Counts `cells` of work; false when the call would go beyond the budget (it is then skipped).
  bool Spend(size_t cells) {
    if (work_ + cells > budget()) return false;
    work_ += cells;
    return true;
  }

  void Call(uint8_t routine, uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e) {
    switch (routine) {
      case 0:
        InitVideo(a);
        Require(GetVideoMode() == VideoMode && GetVideoCols() == VideoCols &&
                GetVideoPage() == VideoPage);
        break;
      case 1:
        SetVideoPage(a);
        Require(GetVideoPage() == VideoPage);
        break;
      case 2:
        SnowCheck = static_cast<uint8_t>(a & 1);
        break;
      case 3:
        BorderColor(a);
        break;
      case 4:
        if (Spend(c)) FillColAttr(a, b, c, e);
        break;
      case 5:
        if (Spend(c)) FillColChar(a, b, c, e);
        break;
      case 6:
        if (Spend(c)) FillColCell(a, b, c, e);
        break;
      case 7:
        if (Spend(e)) FillRowAttr(a, b, e, c);
        break;
      case 8:
        if (Spend(e)) FillRowChar(a, b, e, c);
        break;
      case 9:
        if (Spend(e)) FillRowCell(a, b, e, c);
        break;
      case 10:
        if (Spend(FrameBytes(a, b, c, d, false))) FillFrameAttr(a, b, c, d, e);
        break;
      case 11:
        if (Spend(FrameBytes(a, b, c, d, false))) FillFrameChar(a, b, c, d, e);
        break;
      case 12:
        if (Spend(FrameBytes(a, b, c, d, false))) FillFrameCell(a, b, c, d, e);
        break;
      case 13:
      case 14:
        FrameRoundTrip(kFrameCopies[e % 3], a, b, c, d, routine == 14);
        break;
      case 15:
        FramePutForms(kFrameCopies[e % 3], a, b, c, d, static_cast<uint8_t>(e >> 8));
        break;
      case 16:
        ScreenRunCopies(a, b, static_cast<uint16_t>(c * 4 + (e & 3)), static_cast<uint8_t>(e >> 8));
        break;
      case 17:
        if (Spend(FrameBytes(a, b, c, d, false))) ScrollLeft(a, b, c, d, e, in_.Byte());
        break;
      case 18:
        if (Spend(FrameBytes(a, b, c, d, false))) ScrollRight(a, b, c, d, e, in_.Byte());
        break;
      case 19:
        ScrollUp(a, b, c, d, e, in_.Byte());
        break;
      case 20:
        ScrollDown(a, b, c, d, e, in_.Byte());
        break;
      case 21:
        ClrWin(a, b, c, d, e);
        break;
      case 22:
        SetWin(a, b, c, d);
        break;
      case 23:
        if (Spend(2 * (Side(a, c) + Side(b, d))))
          FrameWin(a, b, c, d, static_cast<uint16_t>(e & 0xFF), static_cast<uint16_t>(e >> 8),
                   in_.Byte());
        break;
      case 24:
        GotoxyAbs(a, b);
        if ((a & 0xFF) != 0 && (b & 0xFF) != 0)
          Require(WhereXAbs() == (a & 0xFF) && WhereYAbs() == (b & 0xFF));
        break;
      case 25: {
        const std::vector<char> text = Text(in_);
        if (Spend(text.size())) ColorMsg(a, b, e, text.data());
        break;
      }
      case 26: {
        const std::vector<char> text = Text(in_);
        if (Spend(text.size())) WriteSt(text.data());
        break;
      }
      case 27: {
        const std::vector<char> text = Text(in_);
        if (Spend(text.size() + VideoCols)) WriteStln(text.data());
        break;
      }
      case 28: {
        const uint16_t saved = GetCursorSize();
        SetCursorSize(a, b);
        SetCursorSize(saved & 0xFF, saved >> 8);
        Require(GetCursorSize() == saved);
        break;
      }
      case 29:
        Require(RvsAttr(RvsAttr(e)) == (e & 0xFF));
        break;
      case 30:
        TextAttr = static_cast<uint8_t>(e);
        InsertMode = a & 1;
        break;
      case 31: {
        using Read = uint16_t (*)();
        const Read reads[] = {ReadKeyCode, GetKey, [] { return GetKeyWithin(0); },
                              [] { return GetKeyWithin(0xFFFF); }};
        Key(reads[e % 4]);
        break;
      }
      case 34: {
        keys_.Allow(in_.Byte() & 1);
        const uint16_t pressed = KeyPressed();
        const bool ended = ZentrelInputEnded() != 0;
        Require(pressed <= 1 && (pressed == 1 || !ended));
        // A key that waits is the next key wait's; at the end of input a key "waits" too, and
        // the next key wait meets the end.
        if (pressed == 1) Require((GetKey() == ZENTREL_KEY_END_OF_INPUT) == ended);
        break;
      }
      case 32: {
        uint16_t hours = 99, minutes = 99, seconds = 99, hundredths = 999;
        GetTime(&hours, &minutes, &seconds, &hundredths);
        Require(hours < 24 && minutes < 60 && seconds < 60 && hundredths < 100);
        break;
      }
      case 33:
        ResetVideoState();
        break;
      case 37: {
        // Any bytes as UTF-8, into a buffer of exactly the size given: one byte, never a NUL,
        // for each character or ill-formed piece, cut as snprintf cuts.
        std::string text;
        for (uint16_t i = 0; i < a % 24 && !in_.empty(); ++i) {
          const uint8_t byte = in_.Byte();
          text += static_cast<char>(byte == 0 ? 0x80 : byte);
        }
        std::vector<char> out(e % 32);
        const size_t length = ZentrelCp437FromUtf8(out.data(), out.size(), text.c_str());
        Require(length <= text.size() && (text.empty() || length > 0));
        if (!out.empty()) {
          const size_t kept = std::min(length, out.size() - 1);
          Require(out[kept] == '\0' &&
                  std::find(out.begin(), out.begin() + kept, '\0') == out.begin() + kept);
        }
        break;
      }
      default:
        Edit(a, b, c, d, e);
        break;
    }
  }

  // A key, or the end of input as its own code: never an exception out of a C routine.
  void Key(uint16_t (*read)()) {
    keys_.Allow(in_.Byte() & 1);
    const uint16_t code = read();
    Require(code <= ZENTREL_KEY_END_OF_INPUT);
    Require((code == ZENTREL_KEY_END_OF_INPUT) == (ZentrelInputEnded() != 0));
  }

  // A rectangle taken into a buffer of exactly its size and put back: nothing changes. The
  // sized form reads the same bytes into a larger buffer and leaves the rest of it alone, and
  // into one byte too few it reads nothing.
  void FrameRoundTrip(const FrameCopy& copy, uint16_t l, uint16_t t, uint16_t r, uint16_t b,
                      bool sized) {
    const size_t size = FrameBytes(l, t, r, b, copy.cells);
    if (!Spend(2 * size)) return;
    const std::vector<uint8_t> before = Memory(pc_);
    std::vector<uint8_t> image = Image(size, 0x5A);
    copy.get(l, t, r, b, image.data());
    if (sized) {
      std::vector<uint8_t> larger = Image(size + 16, 0xA5);
      const std::vector<uint8_t> untouched = larger;
      Require(!copy.get_sized(l, t, r, b, std::span(larger).first(size - 1)));
      Require(larger == untouched);
      Require(copy.get_sized(l, t, r, b, larger));
      Require(InTextMode() ? std::equal(image.begin(), image.end(), larger.begin())
                           : larger == untouched);
      Require(std::equal(larger.begin() + size, larger.end(), untouched.begin() + size));
      Require(copy.put_sized(l, t, r, b, larger));
    } else {
      copy.put(l, t, r, b, image.data());
    }
    Require(Memory(pc_) == before);
  }

  // An image from the input put with the pointer form and with the sized form gives the same
  // video memory; a sized buffer one byte short puts nothing.
  void FramePutForms(const FrameCopy& copy, uint16_t l, uint16_t t, uint16_t r, uint16_t b,
                     uint8_t seed) {
    const size_t size = FrameBytes(l, t, r, b, copy.cells);
    if (!Spend(2 * size)) return;
    const std::vector<uint8_t> image = Image(size, seed);
    const std::vector<uint8_t> before = Memory(pc_);
    Require(!copy.put_sized(l, t, r, b, std::span(image).first(size - 1)));
    Require(Memory(pc_) == before);
    copy.put(l, t, r, b, image.data());
    const std::vector<uint8_t> by_pointer = Memory(pc_);
    std::copy(before.begin(), before.end(), pc_.VideoMemory().begin());
    Require(copy.put_sized(l, t, r, b, image));
    Require(Memory(pc_) == by_pointer);
  }

  // GetScrn and PutScrn, both forms: a run taken and put back changes nothing, the sized forms
  // match the pointer forms, and a sized buffer one cell short is left alone or puts nothing.
  void ScreenRunCopies(uint16_t col, uint16_t row, uint16_t count, uint8_t seed) {
    const size_t size = size_t{count} * 2;
    if (!Spend(3 * size)) return;
    const std::vector<uint8_t> before = Memory(pc_);
    std::vector<uint8_t> image = Image(size, seed);
    GetScrn(col, row, count, image.data());
    PutScrn(col, row, count, image.data());
    Require(Memory(pc_) == before);
    std::vector<uint8_t> sized = Image(size + 2, seed);
    const std::vector<uint8_t> untouched = sized;
    if (count > 0) {
      Require(!zentrel::checked::GetScrn(col, row, count, std::span(sized).first(size - 2)));
      Require(sized == untouched);
    }
    Require(zentrel::checked::GetScrn(col, row, count, sized));
    Require(std::equal(image.begin(), image.end(), sized.begin()));
    Require(sized[size] == untouched[size] && sized[size + 1] == untouched[size + 1]);
    const std::vector<uint8_t> other = Image(size, static_cast<uint8_t>(seed ^ 0xFF));
    if (count > 0) {
      Require(!zentrel::checked::PutScrn(col, row, count, std::span(other).first(size - 2)));
      Require(Memory(pc_) == before);
    }
    Require(zentrel::checked::PutScrn(col, row, count, std::span(other)));
    const std::vector<uint8_t> by_span = Memory(pc_);
    std::copy(before.begin(), before.end(), pc_.VideoMemory().begin());
    PutScrn(col, row, count, other.data());
    Require(Memory(pc_) == by_span);
  }

  // The editor on a buffer of exactly the F + 1 bytes it may use, with the keys the input gives.
  void Edit(uint16_t row, uint16_t left, uint16_t right, uint16_t length, uint16_t word) {
    // The window's 0-based columns: the right one at most the row's last, the left one at most
    // the right one; then the field length clipped to 255 and raised to the window's width.
    const uint16_t last = std::min<uint16_t>(static_cast<uint16_t>(right - 1), VideoCols - 1);
    const uint16_t first = std::min<uint16_t>(static_cast<uint16_t>(left - 1), last);
    const size_t window = size_t{last} - first + 1;
    const size_t field = std::max(std::min<size_t>(length, 255), window);
    if (!Spend(64 * window)) return;
    std::vector<char> buffer(field + 1, '\0');
    const size_t text = std::min<size_t>(in_.Byte(), field);
    for (size_t i = 0; i < text; ++i) buffer[i] = static_cast<char>('a' + i % 26);
    std::array<uint8_t, 32> accepted{}, exit_keys{};
    accepted.fill(static_cast<uint8_t>(word));
    exit_keys[in_.Byte() % 32] = in_.Byte();
    uint16_t position = in_.Coordinate(), key = 0;
    keys_.Allow(in_.Byte() % 64);
    EditSt(row, left, right, length, in_.Byte() % 4, ' ', word >> 15, 7000, 1, accepted.data(),
           exit_keys.data(), &position, &key, buffer.data());
    Require(std::memchr(buffer.data(), '\0', buffer.size()) != nullptr);
    Require(key <= ZENTREL_KEY_END_OF_INPUT);
  }

  VirtualPc& pc_;
  Input& in_;
  Keys& keys_;
  size_t work_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static VirtualPc colour(AdapterKind::kColour);
  static VirtualPc monochrome(AdapterKind::kMonochrome);
  Input in(data, size);
  VirtualPc& pc = in.Byte() & 1 ? monochrome : colour;
  zentrel::UsePcServices(pc);
  Keys keys(in);
  pc.keyboard().set_source(&keys);
  // A slow input may still be asking for keys long after its own ran out: that is its end too.
  pc.keyboard().set_on_abandoned([] { throw zentrel::EndOfInput(); });
  ResetVideoState();
  InitVideo(in.Byte() % 8);
  Session session(pc, in, keys);
  for (int call = 0; call < 24 && !in.empty() && !session.Exhausted(); ++call) session.Step();
  pc.keyboard().set_source(nullptr);
  return 0;
}
