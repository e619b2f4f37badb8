// Test fixture: a headless virtual PC installed as the library's PC, in a chosen mode, with
// helpers that read the shown page back as text.
#pragma once

#include <gtest/gtest.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>
#include <zentrel/testing/text.h>
#include <zentrel/vpc/virtual_pc.h>

#include <span>
#include <string>
#include <vector>

namespace zentrel::testing {

class VirtualScreen {
 public:
  explicit VirtualScreen(zentrel::vpc::AdapterKind adapter = zentrel::vpc::AdapterKind::kColour,
                         uint8_t mode = 3)
      : previous_(CurrentPcServices()), pc_(adapter) {
    UsePcServices(pc_);
    pc_.SetVideoMode(mode);
    ResetVideoState();
    pc_.keyboard().set_source(&keys_);
  }
  ~VirtualScreen() { UsePcServices(previous_); }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  zentrel::vpc::VirtualPc& pc() { return pc_; }
  zentrel::vpc::ScriptedKeys& keys() { return keys_; }

  // The byte at `offset` from VideoSeg:0, as the library addresses it.
  uint8_t& At(uint16_t offset) {
    return pc_.VideoMemory()[uint32_t{VideoSeg} * 16 - kVideoMemoryBase + offset];
  }
  uint8_t& Char(int column, int row) { return At(CellAt(column, row)); }
  uint8_t& Attr(int column, int row) { return At(CellAt(column, row) + 1); }

  // Row `row` (1-based) of the page at VideoSeg: its characters, or its attributes as hex pairs.
  std::string Text(int row) { return RowText(Page(), VideoCols, row); }
  std::string Attrs(int row) { return RowAttrs(Page(), VideoCols, row); }

 private:
  std::span<const uint8_t> Page() {
    const ByteView memory = pc_.VideoMemory();
    return std::span<const uint8_t>(memory.data(), memory.size())
        .subspan(uint32_t{VideoSeg} * 16 - kVideoMemoryBase);
  }
  uint16_t CellAt(int column, int row) const {
    return static_cast<uint16_t>(((row - 1) * VideoCols + (column - 1)) * 2);
  }

  PcServices& previous_;
  zentrel::vpc::VirtualPc pc_;
  zentrel::vpc::ScriptedKeys keys_;
};

}  // namespace zentrel::testing
