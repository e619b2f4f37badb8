// The program's start: argument check, parameter file, document, exit status.
#include <cstring>
#include <string>

#include "pagorn.h"

namespace pagorn {

int RunPagorn(int argc, const char* const* argv, OutputSink& out_sink, OutputSink& err,
              const std::string& parm_path) {
  if (argc != 2) return 1;
  // The path is used whole: cutting it could open a different file than the one named.
  const std::string name = argv[1];
  int status = 0;
  TextWriter out(out_sink);
  {
    Pagorn pagorn(out);
    pagorn.SetPrtFileDefParms(parm_path);
    std::unique_ptr<TextReader> document = TextReader::OpenForUpdate(name);
    if (document) {
      pagorn.PrintDocument(*document);
    } else {
      out.Put("\nCannot open file ");
      out.Put(name);
      out.Put("\n");
      status = 1;
    }
  }
  if (!out.Flush()) {
    // A closed pipe or a full disk must not pass for a finished print.
    std::string message = "pagorn: cannot write the output";
    if (const int error = out.error(); error != 0)
      message += std::string(": ") + std::strerror(error);
    message += "\n";
    err.Write(message.data(), message.size());
    return 1;
  }
  return status;
}

}  // namespace pagorn
