/*
 * Answers what each display adapter offers: its video modes, startup mode, cursor shape, place and
 * size in video memory, and the length of a frame. Each answer depends on the arguments alone, so
 * no call order matters.
 */
#include <zentrel/vpc/adapter.h>
#include <zentrel/vpc/crt_beam.h>
#include <zentrel/vpc/pc_clock.h>

#include <array>

namespace zentrel::vpc {
namespace {

// The colour adapter has 16 KiB: eight 2 KiB pages in 40 columns, four 4 KiB pages in 80.
constexpr std::array<VideoModeInfo, 7> kColourModes = {{
    {0, 40, true, 0x800, 8},
    {1, 40, true, 0x800, 8},
    {2, 80, true, 0x1000, 4},
    {3, 80, true, 0x1000, 4},
    {4, 40, false, 0x4000, 1},
    {5, 40, false, 0x4000, 1},
    {6, 80, false, 0x4000, 1},
}};

constexpr VideoModeInfo kMonochromeMode = {7, 80, true, 0x1000, 1};

constexpr uint64_t kMonochromeFramesPerSecond = 50;

}  // namespace

std::optional<VideoModeInfo> FindVideoMode(AdapterKind adapter, uint8_t mode) {
  if (adapter == AdapterKind::kMonochrome) {
    if (mode == kMonochromeMode.mode) return kMonochromeMode;
    return std::nullopt;
  }
  // The mode number is itself the table index, so the rows must stay in mode order from 0; mode 7
  // falls past the seven rows and gives nothing.
  if (mode < kColourModes.size()) return kColourModes[mode];
  return std::nullopt;
}

uint8_t StartupMode(AdapterKind adapter) { return adapter == AdapterKind::kColour ? 3 : 7; }

uint16_t StandardCursorShape(AdapterKind adapter) {
  return adapter == AdapterKind::kColour ? 0x0607 : 0x0C0D;
}

uint32_t AdapterMemoryOffset(AdapterKind adapter) {
  return adapter == AdapterKind::kColour ? kColourMemoryOffset : kMonochromeMemoryOffset;
}

uint32_t AdapterMemoryBytes(AdapterKind adapter) {
  return adapter == AdapterKind::kColour ? kColourMemoryBytes : kMonochromeMemoryBytes;
}

// In CPU cycles; the monochrome division drops its fraction, so 4,772,728 / 50 gives 95,454.
uint64_t FrameCycles(AdapterKind adapter) {
  return adapter == AdapterKind::kColour ? BeamTimings::kCyclesPerFrame
                                         : kCpuHz / kMonochromeFramesPerSecond;
}

}  // namespace zentrel::vpc
