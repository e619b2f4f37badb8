// Test helper: a case run on the direct path and on the retrace-synchronised one, each on a
// fresh screen in the case's mode and page. Both runs must leave the same video memory, make the
// same block operations (mouse pointer pairs) and touch the same number of bytes, the
// synchronised one without snow, and either with interrupts on and every mouse pointer hide
// shown again.
#pragma once

#include <gtest/gtest.h>
#include <zentrel/screenlib/video_state.h>

#include <string>
#include <vector>

#include "virtual_screen.h"

namespace zentrel::testing {

inline zentrel::vpc::AdapterKind AdapterFor(uint8_t mode) {
  return mode == 7 ? zentrel::vpc::AdapterKind::kMonochrome : zentrel::vpc::AdapterKind::kColour;
}

// Where a case runs. `prepare(screen)` paints the screen, then `run(screen)` makes the calls and
// checks what they should have done.
struct PathSetup {
  const char* name;
  uint8_t mode = 3;
  uint8_t page = 0;
};

// Bytes the beam saw touched, word accesses as two.
inline uint64_t BytesAccessed(const zentrel::vpc::CrtBeam& beam) {
  uint64_t bytes = 0;
  for (const zentrel::vpc::AccessRecord& r : beam.log()) bytes += r.count * r.width;
  return bytes;
}

template <typename Prepare, typename Run>
void OnBothPaths(const PathSetup& setup, Prepare prepare, Run run) {
  std::vector<uint8_t> memories[2];
  uint32_t pointer_pairs[2] = {};
  uint64_t bytes[2] = {};
  for (uint8_t snow_check : {0, 1}) {
    SCOPED_TRACE(std::string(setup.name) + (snow_check == 1 ? ", synchronised" : ", direct"));
    VirtualScreen screen(AdapterFor(setup.mode), setup.mode);
    SetVideoPage(setup.page);
    SnowCheck = snow_check;
    prepare(screen);
    screen.pc().beam().ClearCounters();
    screen.pc().beam().set_logging(true);
    const uint32_t hides = screen.pc().mouse().hides;
    run(screen);
    pointer_pairs[snow_check] = screen.pc().mouse().hides - hides;
    bytes[snow_check] = BytesAccessed(screen.pc().beam());
    if (snow_check == 1) {
      EXPECT_EQ(screen.pc().beam().snow(), 0u);
      // Accesses on a colour mode waited for the retrace.
      if (setup.mode != 7 && screen.pc().beam().accesses() > 0) {
        EXPECT_GT(screen.pc().port_reads(), 0u);
      }
    }
    EXPECT_TRUE(screen.pc().interrupts_enabled());
    EXPECT_EQ(screen.pc().mouse().shows, screen.pc().mouse().hides);
    memories[snow_check].assign(screen.pc().VideoMemory().begin(), screen.pc().VideoMemory().end());
  }
  EXPECT_TRUE(memories[0] == memories[1]) << setup.name << ": the paths left different memory";
  EXPECT_EQ(pointer_pairs[0], pointer_pairs[1]) << setup.name << ": block operations";
  EXPECT_EQ(bytes[0], bytes[1]) << setup.name << ": bytes accessed";
}

}  // namespace zentrel::testing
