// pagorn: lays out a plain-text document in pages for a line printer.
//
// One Pagorn object is one run of the program: it holds the settings, the page counters and the
// header, footer and translation tables, and writes everything through a TextWriter. Line
// buffers are 256 bytes holding a NUL-terminated string; no routine reads or writes outside them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "input_source.h"
#include "output_sink.h"
#include "text_reader.h"
#include "text_writer.h"
#include "utf8.h"

namespace pagorn {

inline constexpr std::size_t kLineSize = 256;
using LineBuf = std::array<char, kLineSize>;

inline constexpr int kTableLines = 120;  // header and footer lines 0 to 119
inline constexpr const char* kParmFileName = "pagorn.pfd";

// The program's settings, page counters and tables, with the values they start with.
struct PagornState {
  // Settings, changed by the parameter file (LastLine also by footer commands).
  uint8_t FormFeed = 12;
  uint8_t PageLength = 66;
  uint8_t MarginTop = 0;
  uint8_t MarginBottom = 0;
  uint8_t MarginLeft = 0;
  uint8_t MarginRight = 74;
  int16_t LastLine = 60;  // not PageLength - MarginBottom until one of them is set

  std::array<uint8_t, 256> CharTbl{};

  // Page counters.
  int16_t PageNumber = 1;
  int16_t LineNum = 1;
  int16_t LastFooter = 0;

  // Header and footer texts by page line; an empty pointer is a line never given a text.
  std::array<std::unique_ptr<LineBuf>, kTableLines> Headers;
  std::array<std::unique_ptr<LineBuf>, kTableLines> Footers;
  // Justification codes: [n][0] for header line n, [n][1] for footer line n.
  std::array<std::array<char, 2>, kTableLines> Justify{};
};

class Pagorn {
 public:
  explicit Pagorn(TextWriter& out);

  // Every line takes the same road now; the switch stays for callers that compared two roads.
  void set_shortcuts(bool) {}

  // Whether the document loop may use the wider vector instructions of this processor (the
  // default where it has them). Both roads print the same bytes.
  void set_wide_vectors(bool on) { wide_vectors_ = on && RunsWideVectors(); }

  // How characters are counted; byte mode unless set.
  void set_char_mode(CharMode mode) { mode_ = mode; }
  // Where warnings about the parameter file go, and the name they give it; none unless set.
  void set_warnings(OutputSink* sink, std::string parm_name = kParmFileName) {
    warnings_ = sink;
    parm_name_ = std::move(parm_name);
  }

  PagornState& state() { return s_; }
  const PagornState& state() const { return s_; }

  // Parameter file and printer set-up. A file that is not there is passed over in silence.
  void SetPrtFileDefParms(const std::string& path = kParmFileName);
  void ReadParms(TextReader& in);
  static int StripLine(const char* line);
  void TranslateChar(const char* line);
  void InitPrinter(const char* line);

  // Hands every line of the document to XlateLine, in pieces of at most 254 characters. Stops
  // early once a write has failed.
  void PrintDocument(TextReader& in);

  // Pagination and dot commands.
  void XlateLine(LineBuf& line);
  void ProcessDotCmd(const char* line);
  void DoPageBreak(const char* line);
  void SetPageNumber(const char* line);
  void SetHeader(const char* line);
  void SetFooter(const char* line);
  void PrintFooters();

  // Line layout.
  void AdjustPrintLine(LineBuf& line);
  void TranslatePrintLine(LineBuf& line);
  void PrintOneLine(LineBuf& line);
  void JustifySt(LineBuf& line, int code);
  void LeftJustifyLine(LineBuf& line);
  void RightJustifyLine(LineBuf& line);
  void CenterLine(LineBuf& line);

 private:
  // What the layout of a body line takes from the settings, worked out once for a whole
  // document instead of for every line: the margins and the mode do not change inside it.
  struct LineShape {
    std::size_t offset;       // blanks in front, MarginLeft
    std::size_t columns;      // input columns used, MarginLeft + MarginRight + 1
    std::size_t taken;        // the most bytes kept when bytes are characters
    bool bytes;               // byte mode: every byte is one character
    bool ascii_cut_as_bytes;  // the columns leave room for another byte in the line
    int number_top;           // page lines up to this one are the header area
    int number_from;          // page lines from this one on are the footer area
    // Whether "##" is a page number on this page line.
    bool NumberArea(int line_num) const {
      return line_num <= number_top || line_num >= number_from;
    }
  };
  LineShape Shape() const;

  // The common road of the document loop: a body line outside the page number areas, with the
  // identity table, room in the writer's buffer and more of the page's body behind it. Its page
  // line and output position live in locals while the loop runs on it; the line's stores could
  // alias the members, which would then be read again for every line.
  struct Road {
    char* out;          // where the next line goes in the writer's buffer
    const char* limit;  // the last place with room for a whole line
    int line_num;       // the page line, LineNum
    int end;            // the road ends when line_num reaches this
  };
  Road OpenRoad(const LineShape& shape) const;
  void CloseRoad(const Road& road);

  // The document loop over `in`, with the vector instructions Blocks (block_copy.h), and
  // compiled once for each set.
  template <typename Blocks>
  void PrintLines(TextReader& in, const LineShape& shape);
  void PrintLinesSse2(TextReader& in, const LineShape& shape);
#if PAGORN_HAS_AVX2
  [[gnu::target("avx2")]] void PrintLinesAvx2(TextReader& in, const LineShape& shape);
#endif
  // XlateLine for a line without its newline. Blocks are the vector instructions of the body
  // line's copy (block_copy.h).
  template <typename Blocks = Sse2Blocks>
  void XlateText(std::string_view text, const LineShape& shape);
  void PrintHeaderOrFooter(const std::unique_ptr<LineBuf>& text, char code);
  // The one road of a body line to the output: prepared and translated in the output buffer.
  // The text may be read up to kBlockSlack bytes past its end.
  template <typename Blocks = Sse2Blocks>
  void PrintBodyLine(std::string_view text, const LineShape& shape);
  // The work of PrintBodyLine at `out` in the writer's buffer, for a line in a page number area
  // or not and a table that is the identity or not; returns the end of the line with its CR LF,
  // or nullptr when translated newlines sent it through the writer.
  template <typename Blocks = Sse2Blocks>
  char* WriteBodyLine(std::string_view text, char* out, const LineShape& shape, bool number_area,
                      bool translated);
  // Offset, cut and page number (where `number_area`) of `text` into `out` (room for 255 bytes and
  // kBlockSlack more); returns the prepared line's length. Reads up to kBlockSlack bytes past the
  // text.
  template <typename Blocks = Sse2Blocks>
  std::size_t PrepareLine(std::string_view text, char* out, const LineShape& shape,
                          bool number_area) const;
  // Writes a prepared line at `out` in the writer's buffer whose translation made newlines.
  [[gnu::noinline]] void PutTranslatedNewlines(const char* out, std::size_t size);
  // PrepareLine character by character: page numbers, or a UTF-8 text that is cut. Kept out
  // of line, away from the common road.
  [[gnu::noinline]] std::size_t PrepareChars(std::string_view text, bool numbers, char* out) const;
  // Maps the single-byte characters of a line through CharTbl in place; returns the length
  // that is left, since an entry of 0 ends the line.
  std::size_t TranslateText(char* text, std::size_t size) const;
  Char CharAt(const char* p, std::size_t n) const;
  // Makes the line `blanks` blanks followed by its whole characters from byte `from` to `end`,
  // as far as 255 bytes hold them.
  void PlaceText(LineBuf& line, std::size_t blanks, std::size_t from, std::size_t end) const;
  // The page counters after a body line: the footer block and the page end when it is due.
  void AdvanceLine();
  // Keeps the two facts about CharTbl that let body lines skip work.
  void NoteTableChange();
  // Sets one CharTbl entry from a "from,to" value; says what was wrong with it, or "".
  std::string ApplyTranslation(const char* line);
  // Sends the codes of an initialisation string; false when one did not fit a byte.
  bool SendInitString(const char* line);
  // The checks of a finished parameter file, and one warning line about its line `line_no`.
  void CheckSettings();
  void Warn(int line_no, const std::string& message);

  TextWriter& out_;
  PagornState s_;
  CharMode mode_ = CharMode::kBytes;
  OutputSink* warnings_ = nullptr;
  std::string parm_name_ = kParmFileName;
  bool wide_vectors_ = RunsWideVectors();
  bool identity_table_ = true;        // every character but NUL maps to itself
  bool table_makes_newline_ = false;  // some character other than a newline maps to one
};

// Where the whole program runs: what the locale says about characters, and where the parameter
// file is looked for ("pagorn.pfd" in the current directory for the real program).
struct RunSetting {
  CharMode locale_mode = CharMode::kBytes;
  std::string parm_path = kParmFileName;
};

// The whole program: options, parameter file, document. `in` is what the document "-" reads;
// usage errors, warnings and reasons go to `err`. Returns the exit status.
int RunPagorn(int argc, const char* const* argv, InputSource& in, OutputSink& out, OutputSink& err,
              const RunSetting& setting = {});

}  // namespace pagorn
