/*
 * Turns the arguments into an Options value in one pass, then checks what can only be judged once
 * the whole list has been seen.
 */
#include "options.h"

namespace pagorn {

Options ParseArguments(int argc, const char* const* argv, CharMode locale_mode) {
  Options options;
  options.mode = locale_mode;
  int documents = 0;
  bool options_end = false;
  bool utf8 = false, bytes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Only the first "--" is dropped; after it "--utf8" or another "--" counts as a document.
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg.size() > 2 && arg.substr(0, 2) == "--") {
      // Returns at once, so --help wins over a missing document, but not over an unknown option
      // before it.
      if (arg == "--help" || arg == "--version") {
        options.action = arg == "--help" ? Options::Action::kHelp : Options::Action::kVersion;
        return options;
      }
      if (arg == "--utf8") {
        utf8 = true;
      } else if (arg == "--bytes") {
        bytes = true;
      } else {
        options.action = Options::Action::kUsageError;
        options.problem = "unknown option " + std::string(arg);
        return options;
      }
    } else {
      // Single-dash arguments such as "-" or "-x" land here too; a later document overwrites an
      // earlier one, and the count exposes it.
      options.document = arg;
      ++documents;
    }
  }
  if (utf8 && bytes) {
    options.action = Options::Action::kUsageError;
    options.problem = "--utf8 and --bytes exclude each other";
  } else if (documents != 1) {
    options.action = Options::Action::kUsageError;
    options.problem = documents == 0 ? "no document given" : "only one document at a time";
  }
  if (utf8) options.mode = CharMode::kUtf8;
  if (bytes) options.mode = CharMode::kBytes;
  return options;
}

}  // namespace pagorn
