// Snapshots of the shown page: one reading of the page through the PC services, then one
// rendering per format from the shared glyph table and cell looks.
#include <zentrel/screenlib/attribute_look.h>
#include <zentrel/screenlib/cp437.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/snapshot.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentrel {
namespace {

constexpr int kRows = 25;

// The shown text page as the PC reports it, copied out of video memory.
struct ShownPage {
  bool monochrome = false;
  int columns = 0;             // 0: no text page (a graphics mode)
  std::vector<uint8_t> bytes;  // character and attribute per cell, rows top to bottom

  uint8_t Character(int row, int column) const { return bytes[(row * columns + column) * 2]; }
  CellLook Look(int row, int column) const {
    return LookOf(monochrome, bytes[(row * columns + column) * 2 + 1]);
  }
};

// Where the page lies follows the library's geometry: mode 7 at B000h, colour pages of 2 KiB
// below 80 columns and 4 KiB otherwise from B800h. Bytes past the memory read as FFh, as an
// empty bus does, so an odd report of services other than the virtual PC's stays harmless.
ShownPage ReadShownPage(PcServices& pc) {
  const BiosVideoState state = pc.ReadVideoState();
  ShownPage page;
  const bool text_mode = state.mode < 4 || state.mode == 7;
  if (!text_mode || state.columns == 0) return page;
  page.monochrome = state.mode == 7;
  page.columns = state.columns;
  const uint32_t page_bytes = state.columns < 80 ? 0x800 : 0x1000;
  const uint32_t start = page.monochrome ? 0 : 0x8000 + state.page * page_bytes;
  const zentrel::ByteView memory = pc.VideoMemory();
  page.bytes.resize(static_cast<size_t>(page.columns) * kRows * 2);
  for (size_t i = 0; i < page.bytes.size(); ++i) {
    const size_t offset = start + i;
    page.bytes[i] = offset < memory.size() ? memory[offset] : 0xFF;
  }
  return page;
}

std::string RenderText(const ShownPage& page) {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < page.columns; ++column) {
      AppendUtf8(out, kCp437[page.Character(row, column)]);
    }
    out += '\n';
  }
  return out;
}

// A whole SGR sequence from the reset on, so each one stands alone.
std::string SgrOf(const CellLook& look) {
  std::string sgr = "\x1b[0";
  if (look.coloured) {
    const int foreground = AnsiColourOf(look.foreground);
    sgr += ';' + std::to_string(foreground < 8 ? 30 + foreground : 90 + foreground - 8);
    sgr += ';' + std::to_string(40 + AnsiColourOf(look.background));
  }
  if (look.bold) sgr += ";1";
  if (look.underline) sgr += ";4";
  if (look.blink) sgr += ";5";
  if (look.reverse) sgr += ";7";
  if (look.invisible) sgr += ";8";
  return sgr + 'm';
}

std::string RenderAnsi(const ShownPage& page) {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    std::optional<CellLook> current;
    for (int column = 0; column < page.columns; ++column) {
      const CellLook look = page.Look(row, column);
      if (look != current) out += SgrOf(look);
      current = look;
      AppendUtf8(out, look.invisible ? U' ' : kCp437[page.Character(row, column)]);
    }
    out += "\x1b[0m\n";
  }
  return out;
}

// --- SVG ---

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kBaseline = 12;   // from the cell's top
constexpr int kUnderline = 14;  // the scan line of the monochrome underline
constexpr uint32_t kMonochromeNormal = 0xAAAAAA;
constexpr uint32_t kMonochromeBright = 0xFFFFFF;

// What a cell puts on the picture, in colours.
struct Paint {
  uint32_t foreground;
  uint32_t background;
  bool blink;
  bool underline;
  bool hidden;
};

Paint PaintOf(const CellLook& look) {
  if (look.coloured) {
    return {RgbOf(look.foreground), RgbOf(look.background), look.blink, false, false};
  }
  const uint32_t lit = look.bold ? kMonochromeBright : kMonochromeNormal;
  return {look.reverse ? 0 : lit, look.reverse ? kMonochromeNormal : 0, look.blink, look.underline,
          look.invisible};
}

// What a run of cells of the same ink shares: its colour and whether it blinks.
struct Ink {
  uint32_t colour;
  bool blink;
  bool operator==(const Ink& other) const { return colour == other.colour && blink == other.blink; }
};

// Calls emit(first, last, key) for every run of columns of one row whose keys are equal and set.
template <typename KeyOf, typename Emit>
void ForEachRun(int columns, KeyOf key_of, Emit emit) {
  int column = 0;
  while (column < columns) {
    const auto key = key_of(column);
    int last = column;
    while (last + 1 < columns && key_of(last + 1) == key) ++last;
    if (key) emit(column, last, *key);
    column = last + 1;
  }
}

class SvgWriter {
 public:
  explicit SvgWriter(std::string& out) : out_(out) {}

  void Rect(int x, int y, int width, int height, uint32_t colour, bool blink) {
    Printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06X\"%s/>\n", x, y, width,
           height, static_cast<unsigned>(colour), blink ? " class=\"b\"" : "");
  }

  // A run of glyphs of one ink, each in a text element of its own at its cell: renderers that
  // take one x per element and the font's own advances keep every glyph in its cell.
  void Glyphs(const ShownPage& page, int row, int first, int last, const Ink& ink) {
    Printf("<g transform=\"translate(0 %d)\" fill=\"#%06X\"%s>", row * kCellHeight + kBaseline,
           static_cast<unsigned>(ink.colour), ink.blink ? " class=\"b\"" : "");
    for (int column = first; column <= last; ++column) {
      Printf("<text x=\"%d\">", column * kCellWidth);
      const char32_t glyph = kCp437[page.Character(row, column)];
      if (glyph == U'<') {
        out_ += "&lt;";
      } else if (glyph == U'>') {
        out_ += "&gt;";
      } else if (glyph == U'&') {
        out_ += "&amp;";
      } else {
        AppendUtf8(out_, glyph);
      }
      out_ += "</text>";
    }
    out_ += "</g>\n";
  }

  template <typename... Args>
  void Printf(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    const size_t at = out_.size();
    out_.resize(at + static_cast<size_t>(length) + 1);
    std::snprintf(out_.data() + at, static_cast<size_t>(length) + 1, format, args...);
    out_.resize(at + static_cast<size_t>(length));
  }

 private:
  std::string& out_;
};

void RenderSvgRow(const ShownPage& page, int row, SvgWriter& svg) {
  const int top = row * kCellHeight;
  auto paint = [&](int column) { return PaintOf(page.Look(row, column)); };
  // Backgrounds first, black being the page's own.
  ForEachRun(
      page.columns,
      [&](int column) {
        const uint32_t background = paint(column).background;
        return background != 0 ? std::optional<uint32_t>(background) : std::nullopt;
      },
      [&](int first, int last, uint32_t background) {
        svg.Rect(first * kCellWidth, top, (last - first + 1) * kCellWidth, kCellHeight, background,
                 false);
      });
  ForEachRun(
      page.columns,
      [&](int column) {
        const Paint p = paint(column);
        const char32_t glyph = kCp437[page.Character(row, column)];
        const bool blank =
            p.hidden || glyph == U' ' || glyph == U'\u00A0' || p.foreground == p.background;
        return blank ? std::nullopt : std::optional<Ink>(Ink{p.foreground, p.blink});
      },
      [&](int first, int last, const Ink& ink) { svg.Glyphs(page, row, first, last, ink); });
  ForEachRun(
      page.columns,
      [&](int column) {
        const Paint p = paint(column);
        return p.underline && !p.hidden ? std::optional<Ink>(Ink{p.foreground, p.blink})
                                        : std::nullopt;
      },
      [&](int first, int last, const Ink& ink) {
        svg.Rect(first * kCellWidth, top + kUnderline, (last - first + 1) * kCellWidth, 1,
                 ink.colour, ink.blink);
      });
}

std::string RenderSvg(const ShownPage& page) {
  // 40-column pages keep the screen's shape: the same picture, its cells drawn twice as wide.
  const int scale = page.columns < 80 ? 2 : 1;
  const int width = page.columns * kCellWidth * scale;
  const int height = kRows * kCellHeight;
  std::string out;
  SvgWriter svg(out);
  svg.Printf(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
      "viewBox=\"0 0 %d %d\">\n",
      width, height, width, height);
  out +=
      "<style>text{font-family:'DejaVu Sans Mono',Menlo,Consolas,monospace;font-size:16px}"
      ".b{animation:b 1.07s step-end infinite}@keyframes b{50%{opacity:0}}</style>\n";
  svg.Printf("<rect width=\"%d\" height=\"%d\" fill=\"#000000\"/>\n", width, height);
  if (scale != 1) out += "<g transform=\"scale(2 1)\">\n";
  for (int row = 0; row < kRows; ++row) RenderSvgRow(page, row, svg);
  if (scale != 1) out += "</g>\n";
  out += "</svg>\n";
  return out;
}

}  // namespace

std::string Snapshot(ZentrelSnapshotFormat format, PcServices& pc) {
  const ShownPage page = ReadShownPage(pc);
  if (page.columns == 0) return {};
  switch (format) {
    case ZENTREL_SNAPSHOT_TEXT:
      return RenderText(page);
    case ZENTREL_SNAPSHOT_ANSI:
      return RenderAnsi(page);
    case ZENTREL_SNAPSHOT_SVG:
      return RenderSvg(page);
  }
  return {};
}

std::string Snapshot(ZentrelSnapshotFormat format) { return Snapshot(format, CurrentPcServices()); }

}  // namespace zentrel

extern "C" size_t ZentrelSnapshot(enum ZentrelSnapshotFormat format, char* buffer, size_t size) {
  std::string rendering;
  try {
    rendering = zentrel::Snapshot(format);
  } catch (...) {  // out of memory: nothing crosses into C, the snapshot is empty
  }
  if (size > 0) {
    const size_t length = rendering.size() < size ? rendering.size() : size - 1;
    std::memcpy(buffer, rendering.data(), length);
    buffer[length] = '\0';
  }
  return rendering.size();
}
