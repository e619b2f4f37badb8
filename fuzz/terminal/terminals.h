// The terminal types the front end's fuzzers play: what terminfo says of each one installed on
// this machine, read once, so no input ever asks terminfo.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capabilities.h"
#include "key_decoder.h"

namespace zentrel::fuzz {

struct Terminal {
  std::string name;
  terminal::detail::Capabilities caps;
  std::map<std::string, std::string, std::less<>> keys;  // terminfo key name: its bytes

  terminal::detail::CapabilityLookup Lookup() const {
    return [this](const char* name) -> std::optional<std::string> {
      const auto found = keys.find(name);
      if (found == keys.end()) return std::nullopt;
      return found->second;
    };
  }
};

// Every installed type of a list of common ones (colour, monochrome, late wrap or not).
const std::vector<Terminal>& Terminals();

}  // namespace zentrel::fuzz
