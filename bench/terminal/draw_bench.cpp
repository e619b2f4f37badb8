// Drawing through the front end into a pseudo-terminal (xterm-256color), counting the bytes that
// reach the terminal's side, for the draws the programs make most: one changed cell, a whole new
// screen of text, a run of full-screen fills, and a draw with nothing to do.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

#include "ratio_report.h"
#include "renderer.h"
#include "terminfo_display.h"

namespace {

using zentrel::terminal::detail::Renderer;
using zentrel::terminal::detail::ShownScreenOf;
using zentrel::terminal::detail::TerminfoDisplay;

// A pseudo-terminal of 80 x 25 with the front end drawing on its slave side.
class PtyRig {
 public:
  PtyRig() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    display_ = TerminfoDisplay::Open(slave_, "xterm-256color");
    if (display_ == nullptr) std::abort();
    display_->Start();
    renderer_ = std::make_unique<Renderer>(*display_);
    pc_.SetCursorPlace(0, {5, 7});
    Draw();
  }
  ~PtyRig() {
    renderer_.reset();
    display_.reset();
    Drain();
    close(slave_);
    close(master_);
  }

  // Draws and returns the bytes the terminal received.
  size_t Draw() {
    renderer_->Draw(ShownScreenOf(pc_));
    return Drain();
  }

  void Poke(int row, int column, uint8_t character, uint8_t attribute) {
    const size_t at = pc_.ShownPageOffset() + (row * 80 + column) * 2;
    pc_.VideoMemory()[at] = character;
    pc_.VideoMemory()[at + 1] = attribute;
  }

  // Fills the whole page as a row-of-cells fill would, straight into video memory.
  void Fill(uint8_t character, uint8_t attribute) {
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) Poke(row, column, character, attribute);
    }
  }

 private:
  size_t Drain() {
    size_t total = 0;
    char bytes[8192];
    for (ssize_t count; (count = read(master_, bytes, sizeof bytes)) > 0;) total += count;
    return total;
  }

  int master_ = -1;
  int slave_ = -1;
  zentrel::vpc::VirtualPc pc_{zentrel::vpc::AdapterKind::kColour};
  std::unique_ptr<TerminfoDisplay> display_;
  std::unique_ptr<Renderer> renderer_;
};

void SetBytes(benchmark::State& state, size_t bytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_OneChangedCell(benchmark::State& state) {
  PtyRig rig;
  size_t bytes = 0;
  uint8_t character = 'A';
  for (auto _ : state) {
    character = character == 'A' ? 'B' : 'A';
    rig.Poke(12, 40, character, 0x07);
    bytes += rig.Draw();
  }
  SetBytes(state, bytes);
}
BENCHMARK(BM_OneChangedCell);

void BM_WholeScreenOfText(benchmark::State& state) {
  PtyRig rig;
  size_t bytes = 0;
  bool lower = false;
  for (auto _ : state) {
    // Every character differs from the last screen and from its neighbours, so neither a
    // repeat nor a shift can stand in for writing it.
    lower = !lower;
    const char base = lower ? 'a' : 'A';
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        rig.Poke(row, column, static_cast<uint8_t>(base + (row * 7 + column) % 26), 0x07);
      }
    }
    bytes += rig.Draw();
  }
  SetBytes(state, bytes);
}
BENCHMARK(BM_WholeScreenOfText);

void BM_FifteenFills(benchmark::State& state) {
  PtyRig rig;
  size_t bytes = 0;
  for (auto _ : state) {
    for (int fill = 0; fill < 15; ++fill) {
      rig.Fill(static_cast<uint8_t>(0xB0 + fill), static_cast<uint8_t>(0x10 + fill));
      bytes += rig.Draw();
    }
  }
  SetBytes(state, bytes);
}
BENCHMARK(BM_FifteenFills);

void BM_NothingChanged(benchmark::State& state) {
  PtyRig rig;
  size_t bytes = 0;
  for (auto _ : state) bytes += rig.Draw();
  SetBytes(state, bytes);
}
BENCHMARK(BM_NothingChanged);

}  // namespace

int main(int argc, char** argv) {
  zentrel::bench::RatioReport report;
  report.CounterLimit("BM_OneChangedCell", "bytes", 32);
  report.CounterLimit("BM_WholeScreenOfText", "bytes", 2050);
  report.Limit("BM_WholeScreenOfText", 1e6);
  report.CounterLimit("BM_NothingChanged", "bytes", 0);
  // The same updates beside another runtime's video unit: terminal_draw_vs_peer.
  return report.Run(argc, argv);
}
