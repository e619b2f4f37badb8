/*
 * Reads the current terminfo entry into a plain struct and turns capability strings into bytes to
 * send. LoadCapabilities makes an entry current through setupterm, and the lookups after it read
 * that shared state, so they belong between it and UnloadTerminfo. Strings lose their padding on
 * the way into the struct, which lets Expand hand them straight to tiparm.
 */
#include "capabilities.h"

#include <term.h>

#include <array>
#include <cctype>
#include <cstring>
#include <functional>

namespace zentrel::terminal::detail {
namespace {

// A missing capability and one that is nothing but padding both come out empty, so empty() is the
// one test for either.
std::string StringOf(const char* name) {
  const std::optional<std::string> value = TerminfoString(name);
  return value ? WithoutPadding(value->c_str()) : std::string();
}

// tigetnum answers -1 or -2 for a number that is absent or not numeric; both become 0.
int NumberOf(const char* name) {
  const int value = tigetnum(name);
  return value > 0 ? value : 0;
}

}  // namespace

std::optional<std::string> TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for an absent capability and (char*)-1 for a name that is no string
  // capability; neither may be read as text.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  return std::string(value);
}

std::optional<Capabilities> LoadCapabilities(int fd, const char* term_type) {
  int error = 0;
  // Without the error pointer setupterm would print a message and exit the process on failure.
  if (setupterm(term_type, fd, &error) != 0) return std::nullopt;  // curses.h's OK is 0
  Capabilities caps;
  caps.cup = StringOf("cup");
  caps.home = StringOf("home");
  caps.hpa = StringOf("hpa");
  caps.vpa = StringOf("vpa");
  caps.cr = StringOf("cr");
  caps.cuf1 = StringOf("cuf1");
  caps.cub1 = StringOf("cub1");
  caps.cuf = StringOf("cuf");
  caps.cub = StringOf("cub");
  caps.clear = StringOf("clear");
  caps.bel = StringOf("bel");
  caps.sgr0 = StringOf("sgr0");
  caps.op = StringOf("op");
  caps.setaf = StringOf("setaf");
  caps.setab = StringOf("setab");
  caps.bold = StringOf("bold");
  caps.smul = StringOf("smul");
  caps.rmul = StringOf("rmul");
  caps.rev = StringOf("rev");
  caps.civis = StringOf("civis");
  caps.cnorm = StringOf("cnorm");
  caps.cvvis = StringOf("cvvis");
  caps.ss = StringOf("Ss");
  caps.se = StringOf("Se");
  caps.smkx = StringOf("smkx");
  caps.rmkx = StringOf("rmkx");
  caps.xm = StringOf("XM");
  caps.rmam = StringOf("rmam");
  caps.smam = StringOf("smam");
  caps.am = tigetflag("am") > 0;
  caps.xenl = tigetflag("xenl") > 0;
  caps.msgr = tigetflag("msgr") > 0;
  const int colors = NumberOf("colors");
  // Both setters are required: 256 colours with no setab count as 0.
  caps.colors = colors >= 8 && !caps.setaf.empty() && !caps.setab.empty() ? colors : 0;
  // RGB may be a flag, a number or a string (the bits per colour); Tc is a flag.
  caps.rgb = tigetflag("RGB") > 0 || NumberOf("RGB") > 0 || !StringOf("RGB").empty() ||
             tigetflag("Tc") > 0;
  caps.width = NumberOf("cols");
  caps.height = NumberOf("lines");
  return caps;
}

void UnloadTerminfo() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

std::string WithoutPadding(const char* bytes) {
  std::string out;
  for (const char* p = bytes; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      // $<digits[.digit][*][/]>: skip it whole; anything else is literal text.
      const char* q = p + 2;
      // For "$<5>" q stops at '>' and the outer loop resumes after it; "$<>" and "$<5x" stay as
      // text.
      while (std::isdigit(static_cast<unsigned char>(*q)) || *q == '.' || *q == '*' || *q == '/') {
        ++q;
      }
      if (*q == '>' && q > p + 2) {
        p = q;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string Expand(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  // Drawing expands the same moves again and again, and tiparm interprets the capability anew
  // each time: recent expansions are kept. One that sets a static variable may expand otherwise
  // next time, so it is not kept.
  struct Expansion {
    std::string capability;
    int first = 0;
    int second = 0;
    std::string bytes;
  };
  constexpr size_t kKept = 64;
  thread_local std::array<Expansion, kKept> kept;
  // This also matches variables set as %Pa, which merely go uncached.
  const bool keeps = capability.find("%P") == std::string::npos;
  // Different arguments may share a slot: (2, 5) adds 267 and (0, 11) adds 11, equal modulo 64.
  // The full comparison below tells them apart, and the newcomer replaces the older.
  Expansion& slot = kept[(std::hash<std::string>{}(capability) + static_cast<size_t>(first) * 131 +
                          static_cast<size_t>(second)) %
                         kKept];
  if (keeps && slot.first == first && slot.second == second && slot.capability == capability) {
    return slot.bytes;
  }
  // The result lies in a buffer that tiparm reuses, hence the copy.
  const char* expanded = tiparm(capability.c_str(), first, second);
  std::string bytes = expanded != nullptr ? std::string(expanded) : std::string();
  if (keeps) slot = {capability, first, second, bytes};
  return bytes;
}

}  // namespace zentrel::terminal::detail
