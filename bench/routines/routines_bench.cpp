// The block routines on the direct path beside a plain loop or memcpy doing the same bytes on the
// same buffer, and their synchronised figures on the virtual beam.
#include <benchmark/benchmark.h>
#include <ratio_report.h>
#include <zentrel/screenlib/fill.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/save_restore.h>
#include <zentrel/screenlib/scroll.h>
#include <zentrel/screenlib/video_state.h>
#include <zentrel/vpc/virtual_pc.h>

#include <array>
#include <cstring>
#include <string>

namespace {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr int kRowBytes = kCols * 2;
constexpr int kPageBytes = kRowBytes * kRows;

// A PC installed for the library, its page 0 the work area: monochrome in mode 7 for the direct
// path, colour in mode 3 for the synchronised one.
struct Pc {
  explicit Pc(zentrel::vpc::AdapterKind adapter) : pc(adapter) {}
  void Use(uint8_t snow_check) {
    zentrel::UsePcServices(pc);
    ResetVideoState();
    SnowCheck = snow_check;
  }
  uint8_t* page() { return pc.VideoMemory().data() + (VideoSeg * 16 - zentrel::kVideoMemoryBase); }
  zentrel::vpc::VirtualPc pc;
};

Pc& Monochrome() {
  static Pc pc(zentrel::vpc::AdapterKind::kMonochrome);
  return pc;
}

Pc& Colour() {
  static Pc pc(zentrel::vpc::AdapterKind::kColour);
  return pc;
}

std::array<uint8_t, kPageBytes>& Image() {
  static std::array<uint8_t, kPageBytes> image = [] {
    std::array<uint8_t, kPageBytes> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
  }();
  return image;
}

// The library on the direct path (mode 7) or the synchronised one (mode 3, SnowCheck 1);
// `routine` runs once per iteration with a changing byte so no call repeats the last one's stores.
template <typename Routine>
void Library(benchmark::State& state, bool synchronised, Routine routine) {
  Pc& pc = synchronised ? Colour() : Monochrome();
  pc.Use(synchronised ? 1 : 0);
  pc.pc.beam().ClearCounters();
  uint8_t value = 0;
  for (auto _ : state) {
    routine(++value);
    benchmark::DoNotOptimize(pc.page());
    benchmark::ClobberMemory();
  }
  if (synchronised) state.counters["snow"] = static_cast<double>(pc.pc.beam().snow());
}

template <typename Loop>
void Plain(benchmark::State& state, Loop loop) {
  Pc& pc = Monochrome();
  pc.Use(0);
  uint8_t value = 0;
  for (auto _ : state) {
    uint8_t* page = pc.page();
    benchmark::DoNotOptimize(page);
    loop(page, ++value);
    benchmark::ClobberMemory();
  }
}

void FillRowCellRoutine(uint8_t v) { FillRowCell(1, 1, 2000, uint16_t(v << 8 | (v ^ 0x55))); }
void FillRowCellPlain(uint8_t* page, uint8_t v) {
  for (int i = 0; i < 2000; ++i) page[2 * i] = v;
  for (int i = 0; i < 2000; ++i) page[2 * i + 1] = v ^ 0x55;
}

void FillFrameAttrRoutine(uint8_t v) { FillFrameAttr(1, 1, 80, 25, v); }
void FillFrameAttrPlain(uint8_t* page, uint8_t v) {
  for (int row = 0; row < kRows; ++row) {
    uint8_t* cells = page + row * kRowBytes;
    for (int col = 0; col < kCols; ++col) cells[2 * col + 1] = v;
  }
}

void GetScrnRoutine(uint8_t) { GetScrn(1, 1, 2000, Image().data()); }
void GetScrnPlain(uint8_t* page, uint8_t) { std::memcpy(Image().data(), page, kPageBytes); }

void PutScrnRoutine(uint8_t) { PutScrn(1, 1, 2000, Image().data()); }
void PutScrnPlain(uint8_t* page, uint8_t) { std::memcpy(page, Image().data(), kPageBytes); }

void GetFrameCellRoutine(uint8_t) { GetFrameCell(1, 1, 80, 25, Image().data()); }
void GetFrameCellPlain(uint8_t* page, uint8_t) {
  for (int row = 0; row < kRows; ++row)
    std::memcpy(Image().data() + row * kRowBytes, page + row * kRowBytes, kRowBytes);
}

void ScrollLeftRoutine(uint8_t v) { ScrollLeft(1, 1, 80, 25, v, 1); }
void ScrollLeftPlain(uint8_t* page, uint8_t v) {
  for (int row = 0; row < kRows; ++row) {
    uint8_t* cells = page + row * kRowBytes;
    std::memmove(cells, cells + 2, kRowBytes - 2);
    cells[kRowBytes - 2] = ' ';
    cells[kRowBytes - 1] = v;
  }
}

struct Figure {
  const char* name;
  void (*routine)(uint8_t);
  void (*plain)(uint8_t*, uint8_t);
};

const Figure kFigures[] = {
    {"FillRowCell(1,1,2000)", FillRowCellRoutine, FillRowCellPlain},
    {"FillFrameAttr(1,1,80,25)", FillFrameAttrRoutine, FillFrameAttrPlain},
    {"GetScrn(1,1,2000)", GetScrnRoutine, GetScrnPlain},
    {"PutScrn(1,1,2000)", PutScrnRoutine, PutScrnPlain},
    {"GetFrameCell(1,1,80,25)", GetFrameCellRoutine, GetFrameCellPlain},
    {"ScrollLeft(1,1,80,25,a,1)", ScrollLeftRoutine, ScrollLeftPlain},
};

// What a synchronised call may cost in CPU on the virtual beam: a frame of the real adapter.
constexpr double kSynchronisedLimitNs = 16.7e6;

}  // namespace

int main(int argc, char** argv) {
  zentrel::bench::RatioReport report;
  for (const Figure& f : kFigures) {
    const std::string direct = std::string(f.name) + " direct";
    const std::string plain = std::string(f.name) + " plain";
    const std::string synchronised = std::string(f.name) + " synchronised";
    benchmark::RegisterBenchmark(direct.c_str(),
                                 [f](benchmark::State& s) { Library(s, false, f.routine); });
    benchmark::RegisterBenchmark(plain.c_str(), [f](benchmark::State& s) { Plain(s, f.plain); });
    benchmark::RegisterBenchmark(synchronised.c_str(),
                                 [f](benchmark::State& s) { Library(s, true, f.routine); });
    report.Compare(direct, plain, 2.0);
    report.Limit(synchronised, kSynchronisedLimitNs);
    report.CounterLimit(synchronised, "snow", 0);
  }
  return report.Run(argc, argv);
}
