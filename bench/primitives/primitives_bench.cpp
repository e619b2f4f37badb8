// The video memory primitives, each on a view of its own as a routine opens one, beside the
// plainest code doing the same bytes on the same page of the default PC (colour, mode 3); then
// the synchronised fill and move: CPU time per call on the virtual beam, and their snow.
#include <paired_rounds.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>
#include <zentrel/vpc/virtual_pc.h>

#include <array>
#include <cstring>

#include "primitives.h"

namespace {

using zentrel::detail::BytePlace;
using zentrel::detail::RoutineSettings;
using zentrel::detail::VideoView;

// A cell is a character byte followed by an attribute byte, so the 2000 cells of an 80 x 25 page
// take 4000 bytes.
constexpr uint16_t kCells = 2000;
constexpr uint16_t kPageBytes = 2 * kCells;

// VideoSeg counts units of 16 bytes: times 16 it is a linear address, and less kVideoMemoryBase it
// is an offset into the video memory buffer. The peers call this on each run, so the lookup is
// part of their time.
uint8_t* Page() {
  uint8_t* page = zentrel::CurrentPcServices().VideoMemory().data() +
                  (uint32_t{VideoSeg} * 16 - zentrel::kVideoMemoryBase);
  benchmark::DoNotOptimize(page);
  return page;
}

// Built once, on the first call, then shared: the put and move read from it, while the get and its
// peer overwrite it with the page.
std::array<uint8_t, kPageBytes>& Image() {
  static std::array<uint8_t, kPageBytes> image = [] {
    std::array<uint8_t, kPageBytes> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
  }();
  return image;
}

// Copying the two bytes keeps the character at the lower address whatever the machine's byte
// order; 0x41 and 0x1E become 0x1E41 on a little-endian one.
uint16_t CellOf(uint8_t character, uint8_t attribute) {
  const uint8_t bytes[2] = {character, attribute};
  uint16_t cell;
  std::memcpy(&cell, bytes, 2);
  return cell;
}

}  // namespace

int main(int argc, char** argv) {
  zentrel::bench::PairedRounds rounds(argc, argv);
  ResetVideoState();
  SnowCheck = 0;
  uint8_t a = 0, b = 0;

  // Step 2 leaves the attributes alone: the peer stores at offsets 0, 2, up to 3998.
  rounds.Compare(
      "FillBytesBurst 2000, step 2",
      [&] {
        VideoView video(RoutineSettings::Current());
        zentrel::detail::FillBytesBurst(video, 0, kCells, ++a, 2);
      },
      "byte store loop",
      [&] {
        uint8_t* page = Page();
        ++b;
        for (int i = 0; i < kCells; ++i) page[2 * i] = b;
      },
      2.0);
  rounds.Compare(
      "FillCells 2000",
      [&] {
        VideoView video(RoutineSettings::Current());
        zentrel::detail::FillCells(video, 0, kCells, ++a, 0x1E, 2, zentrel::detail::kBurstPacing);
      },
      "16-bit store loop",
      [&] {
        uint8_t* page = Page();
        const uint16_t cell = CellOf(++b, 0x1E);
        for (int i = 0; i < kCells; ++i) std::memcpy(page + 2 * i, &cell, 2);
      },
      2.0);
  rounds.Compare(
      "PutBytesSync 2000, step 2",
      [&] {
        VideoView video(RoutineSettings::Current());
        zentrel::detail::PutBytesSync(video, 0, BytePlace::Memory(Image().data()), kCells, 2, 1);
      },
      "byte copy loop",
      [&] {
        uint8_t* page = Page();
        for (int i = 0; i < kCells; ++i) page[2 * i] = Image()[i];
      },
      2.0);
  rounds.Compare(
      "GetBytesSync 4000, step 1",
      [&] {
        VideoView video(RoutineSettings::Current());
        zentrel::detail::GetBytesSync(video, Image().data(), 0, kPageBytes, 1);
      },
      "memcpy", [&] { std::memcpy(Image().data(), Page(), kPageBytes); }, 2.0);
  rounds.Compare(
      "MoveCellsSync 4000",
      [&] {
        VideoView video(RoutineSettings::Current());
        zentrel::detail::MoveCellsSync(video, BytePlace::Video(0),
                                       BytePlace::Memory(Image().data()), kPageBytes);
      },
      "memcpy", [&] { std::memcpy(Page(), Image().data(), kPageBytes); }, 2.0);

  // The beam belongs to VirtualPc, not to the services interface; the cast throws std::bad_cast if
  // another kind of PC is installed.
  auto& pc = dynamic_cast<zentrel::vpc::VirtualPc&>(zentrel::CurrentPcServices());
  SnowCheck = 1;
  // The snow count runs on until cleared, and takes in the calls CpuPerCall makes to find its
  // batch size as well as the timed ones.
  pc.beam().ClearCounters();
  const double fill_ns = rounds.CpuPerCall([&] {
    VideoView video(RoutineSettings::Current());
    zentrel::detail::FillBytesBurst(video, 0, kCells, ++a, 2);
  });
  rounds.Limit("FillBytesBurst 2000 synchronised", "ns", fill_ns, 1e6);
  // With a limit of 0, a single count of snow in any of those calls marks the row OVER.
  rounds.Limit("FillBytesBurst 2000 synchronised, snow", "", double(pc.beam().snow()), 0);
  // Without this the move would be charged with the fill's snow.
  pc.beam().ClearCounters();
  const double move_ns = rounds.CpuPerCall([&] {
    VideoView video(RoutineSettings::Current());
    zentrel::detail::MoveCellsSync(video, BytePlace::Video(0), BytePlace::Memory(Image().data()),
                                   kPageBytes);
  });
  rounds.Limit("MoveCellsSync 4000 synchronised", "ns", move_ns, 1e6);
  rounds.Limit("MoveCellsSync 4000 synchronised, snow", "", double(pc.beam().snow()), 0);
  SnowCheck = 0;
  // Print returns 0 even when a row says OVER, so the table has to be read; the exit status does
  // not tell.
  return rounds.Print();
}
