// The program's start: options, parameter file, document, messages and exit status.
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "options.h"
#include "pagorn.h"

namespace pagorn {

namespace {

constexpr std::string_view kHelp =
    "Usage: pagorn [--utf8 | --bytes] DOCUMENT\n"
    "Lay out a plain-text DOCUMENT in pages for a line printer, on standard output.\n"
    "With DOCUMENT -, read standard input. Settings come from pagorn.pfd in the\n"
    "current directory.\n"
    "\n"
    "  --utf8     count characters as UTF-8, by display width (the default in a\n"
    "             UTF-8 locale)\n"
    "  --bytes    count every byte as one character\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the document was printed, 1 otherwise.\n";

bool Say(OutputSink& sink, std::string_view text) { return sink.Write(text.data(), text.size()); }

std::string Reason(int error) { return std::strerror(error); }

// Says why the output could not be written; returns the exit status for it.
int WriteFailed(OutputSink& err, int error) {
  // A reader that went away (head, a pager) ends the run quietly.
  if (error == EPIPE) return 1;
  // A full disk must not pass for a finished print.
  Say(err, "pagorn: cannot write the output" + (error != 0 ? ": " + Reason(error) : "") + "\n");
  return 1;
}

// Sets up the formatter, reads the parameter file and prints the document named, or says why
// it could not be opened or read; returns the exit status. Output failures are the caller's.
int PrintNamedDocument(const Options& options, InputSource& in, TextWriter& out, OutputSink& err,
                       const RunSetting& setting) {
  Pagorn pagorn(out);
  pagorn.set_char_mode(options.mode);
  pagorn.set_warnings(&err);
  pagorn.SetPrtFileDefParms(setting.parm_path);
  // The path is used whole: cutting it could open a different file than the one named.
  const std::string& name = options.document;
  int error = 0;
  std::unique_ptr<FdSource> file;
  if (name != "-") {
    file = FdSource::Open(name, error);
    if (!file) {
      // The message goes with the output, to the printer; the reason to the user.
      out.Put("\nCannot open file " + name + "\n");
      Say(err, "pagorn: cannot open " + name + ": " + Reason(error) + "\n");
      return 1;
    }
  }
  TextReader document(file ? *file : in);
  pagorn.PrintDocument(document);
  if (document.error() != 0) {
    Say(err, "pagorn: cannot read " + name + ": " + Reason(document.error()) + "\n");
    return 1;
  }
  // The parameter file has said why already.
  return pagorn.room_for_body() ? 0 : 1;
}

}  // namespace

int RunPagorn(int argc, const char* const* argv, InputSource& in, OutputSink& out_sink,
              OutputSink& err, const RunSetting& setting) {
  const Options options = ParseArguments(argc, argv, setting.locale_mode);
  switch (options.action) {
    case Options::Action::kHelp:
      return Say(out_sink, kHelp) ? 0 : WriteFailed(err, out_sink.error());
    case Options::Action::kVersion:
      return Say(out_sink, "pagorn (Zentrel) " ZENTREL_VERSION "\n")
                 ? 0
                 : WriteFailed(err, out_sink.error());
    case Options::Action::kUsageError:
      Say(err, "pagorn: " + options.problem + "\n" + std::string(kUsage));
      return 1;
    case Options::Action::kPrint:
      break;
  }
  TextWriter out(out_sink);
  const int status = PrintNamedDocument(options, in, out, err, setting);
  return out.Flush() ? status : WriteFailed(err, out.error());
}

}  // namespace pagorn
