// Feeds pagorn a parameter file and a document, both taken from the input: the first two bytes
// say where the parameter file ends, the rest after it is the document. Each input runs twice,
// with and without the shortcuts for plain body lines, and both runs must print the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pagorn.h"

namespace {

// Keeps the length and a hash of everything written.
class HashSink : public pagorn::OutputSink {
 public:
  bool Write(const char* data, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) {
      hash_ = (hash_ ^ static_cast<unsigned char>(data[i])) * 1099511628211u;
    }
    size_ += size;
    return true;
  }
  uint64_t hash_ = 14695981039346656037u;
  std::size_t size_ = 0;
};

HashSink Run(std::string_view parms, std::string_view document, bool shortcuts) {
  HashSink sink;
  pagorn::TextWriter out(sink, 600);
  pagorn::Pagorn formatter(out);
  formatter.set_shortcuts(shortcuts);
  pagorn::TextReader parm_reader(parms);
  formatter.ReadParms(parm_reader);
  pagorn::TextReader document_reader(document);
  formatter.PrintDocument(document_reader);
  out.Flush();
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t split = (data[0] | (std::size_t{data[1]} << 8)) % (rest.size() + 1);
  const HashSink fast = Run(rest.substr(0, split), rest.substr(split), true);
  const HashSink general = Run(rest.substr(0, split), rest.substr(split), false);
  if (fast.size_ != general.size_ || fast.hash_ != general.hash_) std::abort();
  return 0;
}
