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
#include <string_view>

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

  // Page counters. Page numbers go on past 16 bits.
  int64_t PageNumber = 1;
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

  // How characters are counted; byte mode unless set.
  void set_char_mode(CharMode mode) { mode_ = mode; }
  // Where warnings about the parameter file go, and the name they give it; none unless set.
  void set_warnings(OutputSink* sink, std::string parm_name = kParmFileName) {
    warnings_ = sink;
    parm_name_ = std::move(parm_name);
  }

  // False when the parameter file's settings leave no page room for a body line: the document
  // is printed all the same, but not a line of it.
  bool room_for_body() const { return room_for_body_; }

  PagornState& state() { return s_; }
  const PagornState& state() const { return s_; }

  // Parameter file and printer set-up. A file that is not there is passed over in silence.
  void SetPrtFileDefParms(const std::string& path = kParmFileName);
  void ReadParms(TextReader& in);
  static int StripLine(const char* line);
  void TranslateChar(const char* line);
  void InitPrinter(const char* line);

  // The document loop: hands every line of the document to XlateLine, in pieces of at most 254
  // characters. Stops early once a write has failed.
  void PrintDocument(TextReader& in);

  // Pagination and dot commands. XlateLine takes one piece of the document, its newline
  // already taken off; a piece that goes on a line (`starts_line` false) is never a command.
  void XlateLine(std::string_view line, bool starts_line = true);
  void ProcessDotCmd(const char* line);
  void DoPageBreak(const char* line);
  void SetPageNumber(const char* line);
  void SetHeader(const char* line);
  void SetFooter(const char* line);
  void PrintFooters();

  // Line layout.
  void AdjustPrintLine(LineBuf& line);
  void TranslatePrintLine(LineBuf& line);
  void PrintOneLine(std::string_view line);
  void JustifySt(LineBuf& line, int code);
  void LeftJustifyLine(LineBuf& line);
  void RightJustifyLine(LineBuf& line);
  void CenterLine(LineBuf& line);

 private:
  // Offset, cut and page number of `text` into `out` (room for 255 bytes); returns the prepared
  // line's length.
  std::size_t PrepareLine(std::string_view text, char* out) const;
  // PrepareLine character by character: for page numbers, and for a UTF-8 text that is cut.
  std::size_t PrepareChars(std::string_view text, bool numbers, char* out) const;
  // Maps the single-byte characters of a line through CharTbl in place; returns the length
  // that is left, since an entry of 0 ends the line.
  std::size_t TranslateText(char* text, std::size_t size) const;
  Char CharAt(const char* p, std::size_t n) const;
  // Makes the line `blanks` blanks followed by its whole characters from byte `from` to `end`,
  // as far as 255 bytes hold them.
  void PlaceText(LineBuf& line, std::size_t blanks, std::size_t from, std::size_t end) const;
  void PrintHeaderOrFooter(const std::unique_ptr<LineBuf>& text, char code);
  // The page counters after a body line: the footer block and the page end when it is due.
  void AdvanceLine();
  // Notes whether CharTbl still maps every character but NUL to itself.
  void RecheckIdentityTable();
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
  // Translation changes nothing: body lines skip it.
  bool identity_table_ = true;
  bool room_for_body_ = true;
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
