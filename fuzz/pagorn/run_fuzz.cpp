// pagorn's whole run, as main starts it: a document and a parameter file on disk, both from the
// input, and a command line of zero to three words. Whatever they hold:
// - a command line of other than one word ends with status 1 and prints nothing;
// - with one word naming the document, the run ends with status 0 and prints exactly what the
//   formatter prints from the same parameters and document held in memory (no parameter file
//   when the input has none), and the document is left as it was;
// - a name that is not there ends with status 1.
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

std::string InMemory(const std::string* parms, std::string_view document) {
  StringSink sink;
  pagorn::TextWriter out(sink);
  {
    pagorn::Pagorn formatter(out);
    if (parms != nullptr) {
      pagorn::TextReader parm_reader(*parms);
      formatter.ReadParms(parm_reader);
    }
    pagorn::TextReader document_reader(document);
    formatter.PrintDocument(document_reader);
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

  const bool named = (shape & 8) == 0;
  const std::string missing = Folder() + "/not-there";
  std::vector<const char*> argv = {"pagorn"};
  const int words = shape & 3;
  for (int i = 0; i < words; ++i)
    argv.push_back(i == 0 && named ? doc_path.c_str() : missing.c_str());
  StringSink out, err;
  const int status =
      pagorn::RunPagorn(static_cast<int>(argv.size()), argv.data(), out, err, parm_path);

  if (words != 1) {
    Require(status == 1 && out.bytes.empty());
  } else if (!named) {
    Require(status == 1);
  } else {
    Require(status == 0);
    Require(out.bytes == InMemory(has_parms ? &parms : nullptr, document));
    Require(Read(doc_path) == document);
  }
  Require(err.bytes.empty());
  return 0;
}
