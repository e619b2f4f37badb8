// Drives the video memory primitives with arbitrary segments, offsets, counts and steps: none
// may touch memory outside the video buffer or the caller's buffer, or leave interrupts off.
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>
#include <zentrel/vpc/virtual_pc.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "../fuzz_input.h"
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
  // Every input's work is bounded: its runs share 16 KiB of accesses (offsets wrap at any count,
  // as they start anywhere), and the synchronised path, which polls the beam before every access,
  // stops once the input has polled it as often as a few frames take.
  const uint64_t polls_before = pc.port_reads();
  uint32_t accesses_left = 0x4000;
  for (int op = 0; op < 8 && !in.empty() && pc.port_reads() - polls_before < 8000; ++op) {
    const uint8_t kind = in.Byte();
    const uint8_t snow_check = kind >> 7;
    // Synchronised: long enough for a burst and a run of single accesses after it.
    const uint16_t count = static_cast<uint16_t>(
        std::min<uint32_t>(snow_check ? in.Word() & 0x3FF : in.Word(), accesses_left));
    accesses_left -= count;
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
