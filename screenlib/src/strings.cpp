// String output: attributes first, then characters, through the video memory primitives.
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/strings.h>
#include <zentrel/screenlib/video_state.h>

#include <cstring>

#include "primitives.h"
#include "words.h"

namespace {

using zentrel::detail::Decremented;

using zentrel::detail::SourcePlace;

constexpr uint16_t kMaxTextLength = 255;

// Bytes before the NUL, looking at no more than kMaxTextLength bytes: the C library's scan,
// many bytes at a time.
uint16_t TextLength(const char* text) {
  return static_cast<uint16_t>(strnlen(text, kMaxTextLength));
}

// Writes the text's cells from `start`; the routine's copies of SnowCheck and VideoMode decide
// the path for both runs.
void WriteCells(uint16_t start, uint8_t attribute, const char* text, uint16_t length) {
  if (length == 0) return;
  zentrel::detail::VideoView video(zentrel::detail::RoutineSettings::Current());
  // An attribute fill and a character copy; on the direct path, with the run in the buffer and
  // the text outside it, both in one pass over the cells.
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  const zentrel::detail::RowSpan span = {start, 1, 0, 2u * length};
  const auto cells = [=](uint8_t* memory) {
    zentrel::detail::StoreText(memory, bytes, length, attribute);
  };
  if (!video.Overlaps(bytes, length) &&
      zentrel::detail::InBulk(video, span, {2, 2u * length}, cells))
    return;
  zentrel::detail::FillBytesSync(video, static_cast<uint16_t>(start + 1), length, attribute, 2);
  zentrel::detail::PutBytesSync(video, start, SourcePlace::Memory(bytes), length, 2, 1);
}

// WriteSt and WriteStln: writes at the cursor and returns where the text ended, 0-based, as the
// row and the column count from that row's start (which may pass VideoCols).
struct TextEnd {
  uint8_t row;
  uint16_t column;
};

TextEnd WriteAtCursor(const char* text) {
  zentrel::PcServices& pc = zentrel::CurrentPcServices();
  const zentrel::CursorPlace cursor = pc.ReadCursorPlace(static_cast<uint8_t>(VideoPage));
  const uint16_t length = TextLength(text);
  WriteCells(zentrel::detail::CellOffset(cursor.column, cursor.row), TextAttr, text, length);
  return {cursor.row, static_cast<uint16_t>(cursor.column + length)};
}

uint16_t RowCells() { return zentrel::detail::ScreenRow::Current().wrap_cells(); }

void PlaceCursor(uint16_t row, uint16_t column) {
  zentrel::CurrentPcServices().SetCursorPlace(
      static_cast<uint8_t>(VideoPage), {static_cast<uint8_t>(row), static_cast<uint8_t>(column)});
}

}  // namespace

extern "C" void ColorMsg(uint16_t column, uint16_t row, uint16_t attribute, const char* text) {
  if (!zentrel::detail::InTextMode()) return;
  const uint16_t start = zentrel::detail::CellOffset(Decremented(column), Decremented(row));
  WriteCells(start, static_cast<uint8_t>(attribute), text, TextLength(text));
}

extern "C" void WriteSt(const char* text) {
  if (!zentrel::detail::InTextMode()) return;
  const TextEnd end = WriteAtCursor(text);
  const uint16_t cells = RowCells();
  PlaceCursor(end.row + end.column / cells, end.column % cells);
}

extern "C" void WriteStln(const char* text) {
  if (!zentrel::detail::InTextMode()) return;
  const TextEnd end = WriteAtCursor(text);
  PlaceCursor(end.row + end.column / RowCells() + 1, 0);
}

extern "C" void ZentrelTeletype(const char* text) {
  zentrel::PcServices& pc = zentrel::CurrentPcServices();
  const uint16_t length = TextLength(text);
  for (uint16_t i = 0; i < length; ++i) pc.Teletype(static_cast<uint8_t>(text[i]));
}

extern "C" uint16_t RvsAttr(uint16_t attribute) {
  const uint8_t a = static_cast<uint8_t>(attribute);
  const uint8_t rotated = static_cast<uint8_t>(a >> 4 | a << 4);
  return static_cast<uint16_t>((a & 0x88) | (rotated & 0x77));
}
