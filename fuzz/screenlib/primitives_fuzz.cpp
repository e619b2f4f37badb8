// Drives the video memory primitives with arbitrary segments, offsets, counts and steps: none
// may touch memory outside the video buffer or the caller's buffer, or leave interrupts off.
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>
#include <zentrel/vpc/virtual_pc.h>

#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "primitives.h"

namespace {

using zentrel::fuzz::Input;

using zentrel::detail::BytePlace;

int16_t Step(uint8_t choice) {
  static constexpr int16_t kSteps[] = {1, 2, -1, -2, 80, 160, -160, 0};
  return kSteps[choice % 8];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zentrel::vpc::VirtualPc pc;
  zentrel::UsePcServices(pc);
  // The caller's side of a copy, big enough for any 16-bit count in either direction.
  static std::vector<uint8_t> buffer(2 * 0x10000);
  Input in(data, size);
  VideoSeg = in.Word();
  VideoCols = in.Byte() & 1 ? 40 : 80;
  for (int op = 0; op < 8 && !in.empty(); ++op) {
    const uint8_t kind = in.Byte();
    const uint8_t snow_check = kind >> 7;
    // The synchronised path polls the beam for every byte; keep its runs short.
    const uint16_t count = snow_check ? in.Word() & 0x3FF : in.Word();
    const uint16_t offset = in.Word();
    const int16_t step = Step(in.Byte());
    const uint8_t value = in.Byte();
    uint8_t* middle = buffer.data() + 0x10000;
    zentrel::detail::VideoView video({snow_check, 3});
    switch (kind & 7) {
      case 0:
        zentrel::detail::FillBytesBurst(video, offset, count, value, step);
        break;
      case 1:
        zentrel::detail::FillBytesSync(video, offset, count, value, step);
        break;
      case 2:
        zentrel::detail::PutBytesSync(video, offset, BytePlace::Memory(buffer.data()), count, step,
                                      1);
        break;
      case 3:
        zentrel::detail::PutBytesSync(video, offset, BytePlace::Video(in.Word()), count, step,
                                      value & 1 ? 1 : -1);
        break;
      case 4:
        zentrel::detail::GetBytesSync(video, buffer.data(), offset, count, step);
        break;
      case 5:
        zentrel::detail::MoveCellsSync(video, BytePlace::Video(offset), BytePlace::Memory(middle),
                                       count);
        break;
      case 6:
        zentrel::detail::MoveCellsSync(video, BytePlace::Memory(middle), BytePlace::Video(offset),
                                       count);
        break;
      default:
        zentrel::detail::PutBytesSync(video, offset, BytePlace::Memory(middle + 0xFFFF), count,
                                      step, -1);
        break;
    }
    if (!pc.interrupts_enabled()) std::abort();
  }
  return 0;
}
