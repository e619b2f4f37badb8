// pagorn's whole run, as main starts it: a document and a parameter file on disk, both from the
// input, standard input holding the same document, and a command line of options and names.
// Whatever they hold:
// - --help or --version alone answers on standard output with status 0; an unknown option,
//   --utf8 beside --bytes, no document or two documents end with status 1, a reason on standard
//   error and no output;
// - the document named, or "-" for standard input, ends with status 0 (1 when the parameter
//   file leaves no room for a body line, which it says) and prints exactly what the formatter
//   prints from the same parameters and document held in memory (no parameter file when the
//   input has none), in the character mode --utf8 or --bytes chose, and the document is left as
//   it was;
// - a document that is not there ends with status 1 and a reason.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../property.h"
#include "pagorn.h"

namespace {

using zentrel::fuzz::Require;

class StringSink : public pagorn::OutputSink {
 public:
  bool Write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
};

const std::string& Folder() {
  static const std::string folder = [] {
    // In memory where the system has it: the run writes two files for every input.
    char name[] = "/dev/shm/pagorn-fuzz-XXXXXX";
    Require(mkdtemp(name) != nullptr);
    return std::string(name);
  }();
  return folder;
}

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// What the formatter prints, and whether its settings leave room for a body line.
std::string InMemory(const std::string* parms, std::string_view document, pagorn::CharMode mode,
                     bool& room) {
  StringSink sink;
  pagorn::TextWriter out(sink);
  {
    pagorn::Pagorn formatter(out);
    formatter.set_char_mode(mode);
    if (parms != nullptr) {
      pagorn::TextReader parm_reader(*parms);
      formatter.ReadParms(parm_reader);
    }
    pagorn::TextReader document_reader(document);
    formatter.PrintDocument(document_reader);
    room = formatter.room_for_body();
  }
  out.Flush();
  return sink.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Byte 0: the words; bytes 1 and 2: where the parameter file ends; then both files.
  const uint8_t shape = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const size_t split = (data[1] | (size_t{data[2]} << 8)) % (rest.size() + 1);
  const std::string parms(rest.substr(0, split));
  const std::string_view document = rest.substr(split);

  const std::string parm_path = Folder() + "/pagorn.pfd";
  const std::string doc_path = Folder() + "/doc.txt";
  const bool has_parms = (shape & 4) == 0;
  if (has_parms) {
    Write(parm_path, parms);
  } else {
    unlink(parm_path.c_str());
  }
  Write(doc_path, document);

  // Bits 3 and 4: which document (the file, "-", one not there, none or two); bits 5 to 7: the
  // options before it.
  const std::string missing = Folder() + "/not-there";
  std::vector<const char*> argv = {"pagorn"};
  pagorn::CharMode mode = pagorn::CharMode::kBytes;
  const int options = shape >> 5;
  enum { kNone, kHelp, kUnknown } alone = kNone;
  bool utf8_asked = false, bytes_asked = false;
  if (options == 7) {
    argv.push_back((shape & 8) ? "--help" : "--version");
    alone = kHelp;
  } else if (options == 6) {
    argv.push_back("--bogus");
    alone = kUnknown;
  } else {
    for (int i = 0; i < (options & 3); ++i) {
      const bool utf8 = ((options >> 2) + i) % 2 == 0;
      argv.push_back(utf8 ? "--utf8" : "--bytes");
      mode = utf8 ? pagorn::CharMode::kUtf8 : pagorn::CharMode::kBytes;
      (utf8 ? utf8_asked : bytes_asked) = true;
    }
    if (shape & 2) argv.push_back("--");
  }
  const int which = (shape >> 3) & 3;
  const int documents = alone != kNone ? 0 : which == 3 ? (shape & 1) * 2 : 1;
  if (alone == kNone) {
    if (which == 0) argv.push_back(doc_path.c_str());
    if (which == 1) argv.push_back("-");
    if (which == 2) argv.push_back(missing.c_str());
    if (documents == 2) argv.insert(argv.end(), {doc_path.c_str(), "-"});
  }

  pagorn::MemorySource standard_input(document);
  StringSink out, err;
  pagorn::RunSetting setting;
  setting.parm_path = parm_path;
  const int status = pagorn::RunPagorn(static_cast<int>(argv.size()), argv.data(), standard_input,
                                       out, err, setting);

  if (alone == kHelp) {
    Require(status == 0 && !out.bytes.empty() && err.bytes.empty());
  } else if (alone == kUnknown || documents != 1 || (utf8_asked && bytes_asked)) {
    Require(status == 1 && out.bytes.empty() && !err.bytes.empty());
  } else if (which == 2) {
    Require(status == 1 && !err.bytes.empty());
  } else {
    bool room = true;
    Require(out.bytes == InMemory(has_parms ? &parms : nullptr, document, mode, room));
    Require(status == (room ? 0 : 1));
    Require(Read(doc_path) == document);
  }
  return 0;
}
