// The public variables and the routines that keep them in step with the BIOS.
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

extern "C" {

uint16_t VideoMode = 7;
uint16_t VideoPage = 0;
uint16_t VideoCols = 80;
uint16_t CursorSize = 0x0C0D;
uint16_t VideoSeg = 0xB000;
uint16_t WinUpperLeft = 0x0000;
// Row in the high byte and column in the low byte, both 0-based: 184Fh is row 24, column 79.
uint16_t WinLowerRight = 0x184F;
uint16_t InsertMode = 0;
uint8_t SnowCheck = 0;
uint8_t TextAttr = 7;

}  // extern "C"

namespace {

constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

// Where a colour page starts: 2 KiB pages below 80 columns, 4 KiB pages otherwise.
uint16_t ColourPageSegment(uint16_t page) {
  // Counted in 16-byte paragraphs, as segments are: 80h is 2 KiB. Page 2 at 80 columns starts at
  // B800h + 200h = BA00h.
  const uint16_t paragraphs = VideoCols < 80 ? 0x80 : 0x100;
  return static_cast<uint16_t>(kColourSegment + page * paragraphs);
}

}  // namespace

extern "C" void ResetVideoState(void) {
  zentrel::PcServices& pc = zentrel::CurrentPcServices();
  const zentrel::BiosVideoState state = pc.ReadVideoState();
  // These three come first: the colour branch below tests VideoMode, and ColourPageSegment reads
  // VideoCols for the page size.
  VideoMode = state.mode;
  VideoCols = state.columns;
  VideoPage = state.page;

  CursorSize = 0x0C0D;
  VideoSeg = kMonochromeSegment;
  SnowCheck = 0;
  TextAttr = 7;
  WinUpperLeft = 0x0000;
  WinLowerRight = 0x184F;
  if (VideoMode != 7) {
    CursorSize = 0x0607;
    VideoSeg = ColourPageSegment(VideoPage);
    SnowCheck = 1;
    // Row 24, column 39.
    if (VideoCols != 80) WinLowerRight = 0x1827;
  }
  InsertMode = 0;
  pc.SetCursorShape(static_cast<uint8_t>(CursorSize >> 8), static_cast<uint8_t>(CursorSize));
}

extern "C" void InitVideo(uint16_t mode) {
  // The mode is set before the reset, which reads the new mode, columns and page back from the
  // BIOS.
  zentrel::CurrentPcServices().SetVideoMode(static_cast<uint8_t>(mode));
  ResetVideoState();
}

extern "C" uint16_t GetVideoMode(void) { return VideoMode; }
extern "C" uint16_t GetVideoCols(void) { return VideoCols; }
extern "C" uint16_t GetVideoPage(void) { return VideoPage; }

extern "C" void SetVideoPage(uint16_t page) {
  zentrel::PcServices& pc = zentrel::CurrentPcServices();
  pc.ShowPage(static_cast<uint8_t>(page));
  // Read back rather than taken from the argument, so VideoPage and the segment follow the page
  // the BIOS reports.
  VideoPage = pc.ReadVideoState().page;
  VideoSeg = VideoMode == 7 ? kMonochromeSegment : ColourPageSegment(VideoPage);
}

extern "C" void BorderColor(uint16_t colour) {
  zentrel::CurrentPcServices().SetBorderColor(static_cast<uint8_t>(colour));
}
