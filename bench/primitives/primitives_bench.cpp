// The video memory primitives beside a plain loop or memcpy doing the same bytes on the same
// buffer; the synchronised fill against its CPU budget on the virtual beam.
#include <benchmark/benchmark.h>
#include <ratio_report.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>
#include <zentrel/vpc/virtual_pc.h>

#include <array>
#include <cstring>

#include "primitives.h"

namespace {

using zentrel::detail::BytePlace;

// A colour PC in mode 3, installed for the library; the page at B800:0 is the work area.
struct Pc {
  Pc() {
    zentrel::UsePcServices(pc);
    ResetVideoState();
  }
  uint8_t* page() { return pc.VideoMemory().data() + zentrel::vpc::kColourMemoryOffset; }
  zentrel::vpc::VirtualPc pc;
};

Pc& ThePc() {
  static Pc pc;
  return pc;
}

void FillBurstDirect(benchmark::State& state) {
  Pc& pc = ThePc();
  uint8_t value = 0;
  for (auto _ : state) {
    zentrel::detail::VideoView video({0, 3});
    zentrel::detail::FillBytesBurst(video, 0, 2000, ++value, 2);
    benchmark::DoNotOptimize(pc.page());
    benchmark::ClobberMemory();
  }
}

void FillBurstPlain(benchmark::State& state) {
  Pc& pc = ThePc();
  uint8_t value = 0;
  for (auto _ : state) {
    uint8_t* page = pc.page();
    benchmark::DoNotOptimize(page);
    ++value;
    for (int i = 0; i < 2000; ++i) page[2 * i] = value;
    benchmark::ClobberMemory();
  }
}

void FillBurstSynchronised(benchmark::State& state) {
  Pc& pc = ThePc();
  pc.pc.beam().ClearCounters();
  uint8_t value = 0;
  for (auto _ : state) {
    zentrel::detail::VideoView video({1, 3});
    zentrel::detail::FillBytesBurst(video, 0, 2000, ++value, 2);
    benchmark::ClobberMemory();
  }
  state.counters["snow"] = static_cast<double>(pc.pc.beam().snow());
}

std::array<uint8_t, 4000>& Image() {
  static std::array<uint8_t, 4000> image = [] {
    std::array<uint8_t, 4000> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
  }();
  return image;
}

void MoveCellsDirect(benchmark::State& state) {
  Pc& pc = ThePc();
  for (auto _ : state) {
    zentrel::detail::VideoView video({0, 3});
    zentrel::detail::MoveCellsSync(video, BytePlace::Video(0), BytePlace::Memory(Image().data()),
                                   4000);
    benchmark::DoNotOptimize(pc.page());
    benchmark::ClobberMemory();
  }
}

void MoveCellsMemcpy(benchmark::State& state) {
  Pc& pc = ThePc();
  for (auto _ : state) {
    uint8_t* page = pc.page();
    benchmark::DoNotOptimize(page);
    std::memcpy(page, Image().data(), 4000);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(FillBurstDirect)->Name("FillBytesBurst 2000 direct");
BENCHMARK(FillBurstPlain)->Name("plain loop 2000 stores");
BENCHMARK(FillBurstSynchronised)->Name("FillBytesBurst 2000 synchronised");
BENCHMARK(MoveCellsDirect)->Name("MoveCellsSync 4000 direct");
BENCHMARK(MoveCellsMemcpy)->Name("memcpy 4000");

}  // namespace

int main(int argc, char** argv) {
  zentrel::bench::RatioReport report;
  report.Compare("FillBytesBurst 2000 direct", "plain loop 2000 stores", 1.5);
  report.Compare("MoveCellsSync 4000 direct", "memcpy 4000", 1.5);
  report.Limit("FillBytesBurst 2000 synchronised", 1e6);
  return report.Run(argc, argv);
}
