// The key decoder on raw bytes, with terminfo entries given as tables or loaded by name: no
// terminal involved.
#include "key_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "capabilities.h"
#include "tty_input.h"

namespace zentrel::terminal::detail {
namespace {

// A cut-down xterm entry; other keys must come from the fallbacks.
const std::map<std::string, std::string> kXterm = {
    {"kcuu1", "\x1bOA"},    {"kcud1", "\x1bOB"},   {"khome", "\x1bOH"},   {"kf1", "\x1bOP"},
    {"kf10", "\x1b[21~"},   {"kf13", "\x1b[1;2P"}, {"kf25", "\x1b[1;5P"}, {"kf58", "\x1b[21;3~"},
    {"kLFT5", "\x1b[1;5D"}, {"kbs", "\x7f"},       {"kcbt", "\x1b[Z"},    {"kdch1", "\x1b[3~"},
};

CapabilityLookup TableLookup(const std::map<std::string, std::string>& table) {
  return [&table](const char* name) -> std::optional<std::string> {
    const auto found = table.find(name);
    if (found == table.end()) return std::nullopt;
    return found->second;
  };
}

std::vector<uint16_t> Decode(KeyDecoder& decoder, const std::vector<std::string>& reads,
                             bool flush_at_end = true) {
  std::vector<uint16_t> keys;
  auto take = [&] {
    while (const std::optional<KeyPair> key = decoder.Next()) {
      keys.push_back(static_cast<uint16_t>(key->scan << 8 | key->character));
    }
  };
  for (const std::string& bytes : reads) {
    decoder.Feed(bytes);
    take();
  }
  if (flush_at_end) {
    decoder.Flush();
    take();
  }
  return keys;
}

std::vector<uint16_t> Decode(const std::string& bytes) {
  KeyDecoder decoder(TableLookup(kXterm));
  return Decode(decoder, {bytes});
}

struct Case {
  const char* label;
  std::string bytes;
  std::vector<uint16_t> keys;
};

TEST(KeyDecoder, SequencesAndBytesGiveBiosPairs) {
  const Case cases[] = {
      {"Esc alone", "\x1b", {0x011B}},
      {"Tab", "\t", {0x0F09}},
      {"Shift-Tab", "\x1b[Z", {0x0F00}},
      {"Backspace sends DEL", "\x7f", {0x0E08}},
      {"Ctrl-H is not Backspace", "\x08", {0x2308}},
      {"Enter", "\r", {0x1C0D}},
      {"Ctrl-Enter (LF, or modified forms)", "\n\x1b[27;5;13~\x1b[13;5u", {0x1C0A, 0x1C0A, 0x1C0A}},
      {"Ctrl-Backspace, modified forms", "\x1b[127;5u", {0x0E7F}},
      {"arrows, application and normal mode",
       "\x1bOA\x1b[A\x1bOB\x1b[C\x1b[D",
       {0x4800, 0x4800, 0x5000, 0x4D00, 0x4B00}},
      {"Home End PgUp PgDn Ins Del",
       "\x1bOH\x1b[F\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {0x4700, 0x4F00, 0x4900, 0x5100, 0x5200, 0x5300}},
      {"Home End, VT and rxvt forms",
       "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {0x4700, 0x4F00, 0x4700, 0x4F00}},
      {"F1 F4 F5 F10, Linux console F1",
       "\x1bOP\x1bOS\x1b[15~\x1b[21~\x1b[[A",
       {0x3B00, 0x3E00, 0x3F00, 0x4400, 0x3B00}},
      {"Shift/Ctrl/Alt F1 from terminfo, Alt-F10",
       "\x1b[1;2P\x1b[1;5P\x1b[21;3~",
       {0x5400, 0x5E00, 0x7100}},
      {"Shift/Ctrl/Alt F10 from fallbacks", "\x1b[21;2~\x1b[21;5~", {0x5D00, 0x6700}},
      {"Ctrl-arrows, Ctrl-Home End PgUp PgDn",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F\x1b[5;5~\x1b[6;5~",
       {0x7300, 0x7400, 0x7700, 0x7500, 0x8400, 0x7600}},
      {"Alt-letter either case, Alt-digit",
       "\x1bg\x1bG\x1b"
       "1",
       {0x2200, 0x2200, 0x7800}},
      {"printable ASCII with scan codes", "Gg 0~", {0x2247, 0x2267, 0x3920, 0x0B30, 0x297E}},
      {"Ctrl-letters", "\x01\x18\x1a", {0x1E01, 0x2D18, 0x2C1A}},
      {"UTF-8 with a code page byte", "\xc3\xa9\xe2\x94\x82\xe2\x95\x94", {0x0082, 0x00B3, 0x00C9}},
      {"UTF-8 without one is dropped",
       "\xe2\x82\xac"
       "a",
       {0x1E61}},
      {"unknown control sequence dropped whole", "\x1b[99;9zq", {0x1071}},
      {"Esc Esc", "\x1b\x1b", {0x011B, 0x011B}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.label;
}

TEST(KeyDecoder, DelIsBackspaceEvenWhereTerminfoSaysCtrlH) {
  const std::map<std::string, std::string> caret_h = {{"kbs", "\x08"}};
  KeyDecoder decoder(TableLookup(caret_h));
  EXPECT_EQ(Decode(decoder, {"\x08\x7f"}), (std::vector<uint16_t>{0x0E08, 0x0E08}));
}

// The bytes real terminals send, decoded with their own terminfo entries. Keypad keys are in
// application mode (the front end turns it on); an empty `term` row holds for every terminal.
TEST(KeyDecoder, RealTerminalEntries) {
  struct Row {
    const char* term;
    const char* label;
    std::string bytes;
    std::vector<uint16_t> keys;
  };
  const Row rows[] = {
      {"", "Backspace (DEL)", "\x7f", {0x0E08}},
      {"", "keypad digits", "\x1bOp\x1bOq\x1bOu\x1bOy", {0x5230, 0x4F31, 0x4C35, 0x4939}},
      {"",
       "keypad operators and point",
       "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn",
       {0x4E2B, 0x4A2D, 0x372A, 0x352F, 0x532E}},
      {"", "keypad Enter", "\x1bOM", {0x1C0D}},
      {"", "Ctrl-Backspace only from its own sequence", "\x1b[27;5;127~", {0x0E7F}},
      {"xterm", "Ctrl-H", "\x08", {0x2308}},
      {"xterm",
       "arrows in application mode, F1, Home",
       "\x1bOA\x1bOD\x1bOP\x1bOH",
       {0x4800, 0x4B00, 0x3B00, 0x4700}},
      {"xterm", "Shift-F1, Ctrl-Right", "\x1b[1;2P\x1b[1;5C", {0x5400, 0x7400}},
      {"vt100", "Backspace as ^H", "\x08", {0x0E08}},
      {"vt100", "arrows, PF1", "\x1bOA\x1bOB\x1bOP", {0x4800, 0x5000, 0x3B00}},
      {"tmux", "Ctrl-H", "\x08", {0x2308}},
      {"tmux",
       "arrows, Home, End, F5",
       "\x1bOC\x1b[1~\x1b[4~\x1b[15~",
       {0x4D00, 0x4700, 0x4F00, 0x3F00}},
      {"linux",
       "arrows, F1, F5, Home",
       "\x1b[A\x1b[[A\x1b[[E\x1b[1~",
       {0x4800, 0x3B00, 0x3F00, 0x4700}},
      {"rxvt",
       "arrows, F1, Home, End",
       "\x1b[B\x1b[11~\x1b[7~\x1b[8~",
       {0x5000, 0x3B00, 0x4700, 0x4F00}},
      {"screen",
       "arrows, F1, Home, Del",
       "\x1bOD\x1bOP\x1b[1~\x1b[3~",
       {0x4B00, 0x3B00, 0x4700, 0x5300}},
  };
  for (const char* term : {"xterm", "vt100", "tmux", "linux", "rxvt", "screen"}) {
    if (!LoadCapabilities(STDERR_FILENO, term)) {
      ADD_FAILURE() << term << " is not known to terminfo here";
      continue;
    }
    KeyDecoder decoder(TerminfoLookup());
    for (const Row& row : rows) {
      if (row.term[0] != '\0' && std::string(row.term) != term) continue;
      EXPECT_EQ(Decode(decoder, {row.bytes}), row.keys) << term << ": " << row.label;
    }
    UnloadTerminfo();
  }
}

TEST(KeyDecoder, TerminfoWinsOverFallbacks) {
  // A terminal whose F1 sends what xterm sends for F5 (the Linux console's F5 is F1 here).
  const std::map<std::string, std::string> odd = {{"kf1", "\x1b[15~"}};
  KeyDecoder decoder(TableLookup(odd));
  EXPECT_EQ(Decode(decoder, {"\x1b[15~"}), std::vector<uint16_t>{0x3B00});
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheRest) {
  KeyDecoder decoder(TableLookup(kXterm));
  EXPECT_EQ(Decode(decoder, {"\x1b", "[", "1;", "5", "D"}, false), std::vector<uint16_t>{0x7300});
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Decode(decoder, {"\x1bO", "A\xc3", "\xa9"}, false),
            (std::vector<uint16_t>{0x4800, 0x0082}));
  // An Alt-letter split after its Esc is still one key.
  EXPECT_EQ(Decode(decoder, {"\x1b", "x"}, false), std::vector<uint16_t>{0x2D00});
}

TEST(KeyDecoder, WaitingBytesAreTypedWhenNoMoreCome) {
  KeyDecoder decoder(TableLookup(kXterm));
  EXPECT_EQ(Decode(decoder, {"\x1b"}, false), std::vector<uint16_t>{});
  EXPECT_TRUE(decoder.Pending());
  decoder.Flush();
  EXPECT_EQ(decoder.Next()->scan, 0x01);
  // Esc then O is the start of a sequence until the wait ends: then Alt-O.
  EXPECT_EQ(Decode(decoder, {"\x1bO"}), std::vector<uint16_t>{0x1800});
  // Esc then an unfinished control sequence: Alt-[ and the rest as typed.
  EXPECT_EQ(Decode(decoder, {"\x1b[1"}), (std::vector<uint16_t>{0x1A00, 0x0231}));
}

}  // namespace
}  // namespace zentrel::terminal::detail
