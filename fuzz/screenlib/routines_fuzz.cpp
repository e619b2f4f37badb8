// Calls the library's public routines in arbitrary order with arbitrary words: whatever the
// coordinates, counts, modes and keys, no routine may touch memory outside the video buffer or
// the buffers it is given, leave interrupts disabled or hang. Sized std::span overloads guard the
// caller's buffers, as an application should use them.
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/vpc/virtual_pc.h>

#include <array>
#include <cstdlib>

#include "fuzz_input.h"

namespace {

using zentrel::fuzz::Input;

// Keys for the line editor: the pairs a keyboard gives, from the input.
class Keys : public zentrel::vpc::KeySource {
 public:
  explicit Keys(Input& in) : in_(in) {}
  std::optional<zentrel::KeyPair> NextKey() override {
    if (in_.empty() || ++given_ > 64) return std::nullopt;
    return zentrel::KeyPair{in_.Byte(), in_.Byte()};
  }
  void Reset() { given_ = 0; }

 private:
  Input& in_;
  int given_ = 0;
};

std::array<uint8_t, 32> AllCharacters() {
  std::array<uint8_t, 32> set{};
  set.fill(0xFF);
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zentrel::vpc::VirtualPc pc;
  zentrel::UsePcServices(pc);
  static std::array<uint8_t, 8192> image;
  static std::array<char, 256> text;
  Input in(data, size);
  Keys keys(in);
  pc.keyboard().set_source(&keys);
  InitVideo(in.Byte() % 8);
  for (int op = 0; op < 16 && !in.empty(); ++op) {
    const uint16_t a = in.Coordinate(), b = in.Coordinate(), c = in.Coordinate(),
                   d = in.Coordinate(), e = in.Word();
    switch (in.Byte() % 24) {
      case 0:
        InitVideo(a);
        break;
      case 1:
        SetVideoPage(a);
        break;
      case 2:
        SnowCheck = static_cast<uint8_t>(a & 1);
        break;
      case 3:
        FillColCell(a, b, c, e);
        break;
      case 4:
        FillRowCell(a, b, in.Word(), e);
        break;
      case 5:
        FillFrameCell(a, b, c, d, e);
        break;
      case 6:
        FillFrameAttr(a, b, c, d, e);
        break;
      case 7:
        GetFrameCell(a, b, c, d, std::span<uint8_t>(image));
        break;
      case 8:
        PutFrameChar(a, b, c, d, std::span<const uint8_t>(image));
        break;
      case 9:
        GetScrn(a, b, in.Word(), std::span<uint8_t>(image));
        break;
      case 10:
        PutScrn(a, b, in.Word(), std::span<const uint8_t>(image));
        break;
      case 11:
        ScrollLeft(a, b, c, d, e, in.Word());
        break;
      case 12:
        ScrollRight(a, b, c, d, e, in.Word());
        break;
      case 13:
        ScrollUp(a, b, c, d, e, in.Byte());
        break;
      case 14:
        ScrollDown(a, b, c, d, e, in.Byte());
        break;
      case 15:
        ClrWin(a, b, c, d, e);
        break;
      case 16:
        SetWin(a, b, c, d);
        break;
      case 17:
        FrameWin(0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, e);
        break;
      case 18:
        GotoxyAbs(a, b);
        break;
      case 19: {
        // Any bytes, with or without a NUL among the first 256.
        for (char& ch : text) ch = static_cast<char>(in.Byte());
        ColorMsg(a, b, e, text.data());
        WriteSt(text.data());
        WriteStln(text.data());
        break;
      }
      case 20:
        SetCursorSize(a, b);
        break;
      case 21:
        BorderColor(a);
        break;
      default: {
        static const std::array<uint8_t, 32> accepted = AllCharacters();
        std::array<uint8_t, 32> exit_keys{};
        exit_keys[1] = in.Byte();
        std::array<char, 256> buffer{};
        for (size_t i = 0; i < in.Byte() % 40; ++i) buffer[i] = static_cast<char>('a' + i % 26);
        uint16_t position = in.Coordinate(), key = 0;
        keys.Reset();
        try {
          EditSt(a, b, c, in.Coordinate(), in.Byte() % 4, ' ', in.Byte() & 1, 7000, 1,
                 accepted.data(), exit_keys.data(), &position, &key, buffer.data());
        } catch (const zentrel::vpc::EndOfInput&) {
        }
        break;
      }
    }
    if (!pc.interrupts_enabled()) std::abort();
  }
  pc.keyboard().set_source(nullptr);
  return 0;
}
