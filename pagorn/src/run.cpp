// The program's start: options, parameter file, document, messages and exit status.
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "pagorn.h"

namespace pagorn {

namespace {

constexpr std::string_view kUsage = "Usage: pagorn [--utf8 | --bytes] DOCUMENT\n";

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

void Say(OutputSink& sink, std::string_view text) { sink.Write(text.data(), text.size()); }

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

int RunPagorn(int argc, const char* const* argv, InputSource& in, OutputSink& out_sink,
              OutputSink& err, const RunSetting& setting) {
  CharMode mode = setting.locale_mode;
  const char* document_name = nullptr;
  int documents = 0;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_end && arg.size() > 2 && arg.substr(0, 2) == "--") {
      if (arg == "--help") {
        Say(out_sink, kHelp);
        return 0;
      }
      if (arg == "--version") {
        Say(out_sink, "pagorn (Zentrel) " ZENTREL_VERSION "\n");
        return 0;
      }
      if (arg == "--utf8") {
        mode = CharMode::kUtf8;
      } else if (arg == "--bytes") {
        mode = CharMode::kBytes;
      } else {
        Say(err, "pagorn: unknown option " + std::string(arg) + "\n" + std::string(kUsage));
        return 1;
      }
    } else if (!options_end && arg == "--") {
      options_end = true;
    } else {
      document_name = argv[i];
      ++documents;
    }
  }
  if (documents != 1) {
    Say(err, "pagorn: " +
                 std::string(documents == 0 ? "no document given" : "only one document at a time") +
                 "\n" + std::string(kUsage));
    return 1;
  }
  // The path is used whole: cutting it could open a different file than the one named.
  const std::string name = document_name;
  int status = 0;
  TextWriter out(out_sink);
  {
    Pagorn pagorn(out);
    pagorn.set_char_mode(mode);
    pagorn.set_warnings(&err);
    pagorn.SetPrtFileDefParms(setting.parm_path);
    int error = 0;
    std::unique_ptr<FdSource> file;
    if (name != "-") file = FdSource::Open(name, error);
    if (name == "-" || file) {
      TextReader document(file ? *file : in);
      pagorn.PrintDocument(document);
      if (document.error() != 0) {
        Say(err, "pagorn: cannot read " + name + ": " + Reason(document.error()) + "\n");
        status = 1;
      }
    } else {
      // The message goes with the output, to the printer; the reason to the user.
      out.Put("\nCannot open file ");
      out.Put(name);
      out.Put("\n");
      Say(err, "pagorn: cannot open " + name + ": " + Reason(error) + "\n");
      status = 1;
    }
  }
  if (!out.Flush()) {
    const int error = out.error();
    // A reader that went away (head, a pager) ends the run quietly.
    if (error == EPIPE) return 1;
    // A full disk must not pass for a finished print.
    Say(err, "pagorn: cannot write the output" + (error != 0 ? ": " + Reason(error) : "") + "\n");
    return 1;
  }
  return status;
}

}  // namespace pagorn
