// Shared pieces of the pagorn tests: a capturing sink, a scratch folder and a runner.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zentrel/testing/text.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pagorn.h"

namespace pagorn::testing {

using zentrel::testing::Repeated;

// Keeps what is written; once `fail_after` bytes are in, every write fails with `error_code`.
class StringSink : public OutputSink {
 public:
  bool Write(const char* data, std::size_t size) override {
    if (bytes.size() + size > fail_after) {
      error_ = error_code;
      return false;
    }
    bytes.append(data, size);
    return true;
  }
  int error() const override { return error_; }

  std::string bytes;
  std::size_t fail_after = std::string::npos;
  int error_code = ENOSPC;

 private:
  int error_ = 0;
};

// A fresh folder, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = ::testing::TempDir() + "pagorn-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Newlines as the printer gets them.
inline std::string Dos(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// "prefix1\nprefix2\n..." for lines first to last.
inline std::string Numbered(int first, int last, const std::string& prefix = "") {
  std::string out;
  for (int i = first; i <= last; ++i) out += prefix + std::to_string(i) + "\n";
  return out;
}

struct RunResult {
  int status;
  std::string out;  // standard output, CR LF as written
  std::string err;
};

// Runs the whole program with `args` (the program name left out) in `dir`, where "pagorn.pfd"
// is looked for; `input` is standard input.
inline RunResult RunArgs(const ScratchDir& dir, const std::vector<std::string>& args,
                         const std::string& input = "", CharMode mode = CharMode::kBytes) {
  std::vector<const char*> argv = {"pagorn"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  MemorySource in(input);
  StringSink out, err;
  const int status = RunPagorn(static_cast<int>(argv.size()), argv.data(), in, out, err,
                               {mode, dir.path() + "/pagorn.pfd"});
  return {status, out.bytes, err.bytes};
}

// Runs the whole program on `document`, with `parms` as its "pagorn.pfd" when given.
inline RunResult RunProgram(const std::optional<std::string>& parms, const std::string& document,
                            CharMode mode = CharMode::kBytes) {
  ScratchDir dir;
  if (parms) dir.Write("pagorn.pfd", *parms);
  return RunArgs(dir, {dir.Write("doc.txt", document)}, "", mode);
}

// A formatter whose output is kept, for driving single routines.
class Harness {
 public:
  // A small output buffer, so the tests also cross its edges.
  explicit Harness(CharMode mode = CharMode::kBytes) : writer(sink, 1000), pagorn(writer) {
    pagorn.set_char_mode(mode);
  }
  std::string Output() {
    writer.Flush();
    return sink.bytes;
  }
  void Parms(const std::string& text) {
    TextReader in(text);
    pagorn.ReadParms(in);
  }
  void Document(const std::string& text) {
    TextReader in(text);
    pagorn.PrintDocument(in);
  }
  PagornState& s() { return pagorn.state(); }

  StringSink sink;
  TextWriter writer;
  Pagorn pagorn;
};

inline LineBuf MakeLine(const std::string& text) {
  LineBuf line;
  line.fill('\0');
  text.copy(line.data(), kLineSize - 1);
  return line;
}

}  // namespace pagorn::testing
