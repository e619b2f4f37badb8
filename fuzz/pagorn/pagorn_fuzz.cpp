// Feeds pagorn a parameter file and a document, both taken from the input: the first two bytes
// say where the parameter file ends, the rest after it is the document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pagorn.h"

namespace {

// Throws the output away, but looks at every byte so nothing written goes unread.
class DiscardSink : public pagorn::OutputSink {
 public:
  bool Write(const char* data, std::size_t size) override {
    for (std::size_t i = 0; i < size; ++i) checksum_ += static_cast<unsigned char>(data[i]);
    return true;
  }
  unsigned checksum_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t split = (data[0] | (std::size_t{data[1]} << 8)) % (rest.size() + 1);

  DiscardSink sink;
  pagorn::TextWriter out(sink);
  pagorn::Pagorn formatter(out);
  pagorn::TextReader parms(rest.substr(0, split));
  formatter.ReadParms(parms);
  pagorn::TextReader document(rest.substr(split));
  formatter.PrintDocument(document);
  out.Flush();
  return 0;
}
