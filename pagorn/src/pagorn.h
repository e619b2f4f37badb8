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

#include "text_io.h"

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

  // With shortcuts off, every line takes the general road of XlateLine and the layout routines;
  // the output is the same, which tests and the fuzzer check.
  void set_shortcuts(bool on) { shortcuts_ = on; }

  PagornState& state() { return s_; }
  const PagornState& state() const { return s_; }

  // Parameter file and printer set-up.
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
  void PrintHeaderOrFooter(const std::unique_ptr<LineBuf>& text, char code);
  // PrintOneLine for a line of known length.
  void PrintBodyLine(LineBuf& line, std::size_t length);
  // Prints a body line that needs no page number and no newline translation straight into the
  // output buffer; false, with nothing done, for any other line.
  bool TryPrintPlainLine(const char* text, std::size_t length);
  // The page counters after a body line: the footer block and the page end when it is due.
  void AdvanceLine();
  // Keeps the two facts about CharTbl that let body lines skip work.
  void NoteTableChange();

  TextWriter& out_;
  PagornState s_;
  bool shortcuts_ = true;
  bool identity_table_ = true;        // every character but NUL maps to itself
  bool table_makes_newline_ = false;  // some character other than a newline maps to one
};

// The whole program: arguments, parameter file, document. `parm_path` is where the parameter
// file is looked for ("pagorn.pfd" in the current directory for the real program). Messages
// about failed writes go to `err`. Returns the exit status.
int RunPagorn(int argc, const char* const* argv, OutputSink& out, OutputSink& err,
              const std::string& parm_path = kParmFileName);

}  // namespace pagorn
