// Mouse reports among the keys: taken out whole, followed button by button, never typed.
#include "mouse_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_decoder.h"

namespace zentrel::terminal::detail {
namespace {

// Byte strings go through a KeyDecoder read by read, and the keys and mouse reports that come out
// are compared with each case's lists. Decode makes a new decoder per call, so a button left down
// in one case cannot show in the next. The later tests work below the decoder: one calls
// MouseReportReader directly to follow the buttons, the other checks the strings that switch
// reporting on and off.
struct Decoded {
  std::vector<uint16_t> keys;
  std::vector<MouseReport> reports;
};

// The bytes fed as separate reads, then flushed as when no more come in time.
Decoded Decode(const std::vector<std::string>& reads) {
  KeyDecoder decoder([](const char*) { return std::optional<std::string>(); });
  Decoded decoded;
  // Keys are drained before reports, so a case checks the order within each list but not between
  // the two. Scan 1Eh with 'a' (61h) packs to 0x1E61.
  const auto take = [&] {
    while (const auto key = decoder.Next()) decoded.keys.push_back(key->scan << 8 | key->character);
    while (const auto report = decoder.NextMouse()) decoded.reports.push_back(*report);
  };
  for (const std::string& bytes : reads) {
    decoder.Feed(bytes);
    take();
  }
  // Settles a sequence the last read left open: "0;3;" without its end must give neither a key nor
  // a report.
  decoder.Flush();
  take();
  return decoded;
}

TEST(MouseReports, AreTakenOutOfTheKeys) {
  struct Case {
    const char* label;
    std::vector<std::string> reads;
    std::vector<uint16_t> keys;
    std::vector<MouseReport> reports;
  };
  // Reports hold row, column, buttons from 0; the bytes give column first, from 1: "0;11;3" is {2,
  // 10, 1}. Button bits are left 1, right 2, middle 4. The old form adds 32 to each value, so '+'
  // (43) is column 10 and ',' (44) row 11.
  const Case cases[] = {
      {"a left press and release", {"\x1b[<0;11;3M\x1b[<0;11;3m"}, {}, {{2, 10, 1}, {2, 10, 0}}},
      {"right and middle", {"\x1b[<2;1;1M\x1b[<1;1;1M"}, {}, {{0, 0, 2}, {0, 0, 6}}},
      {"a move with none held", {"\x1b[<35;80;25M"}, {}, {{24, 79, 0}}},
      {"a drag keeps its button", {"\x1b[<32;5;6M"}, {}, {{5, 4, 1}}},
      {"modifiers held do not count", {"\x1b[<16;2;2M"}, {}, {{1, 1, 1}}},
      {"between keys", {"a\x1b[<0;2;2Mb"}, {0x1E61, 0x3062}, {{1, 1, 1}}},
      {"split across reads", {"\x1b[<0;1", "2;3", "M"}, {}, {{2, 11, 1}}},
      {"the wheel is no button", {"\x1b[<64;3;3M\x1b[<65;3;3M"}, {}, {}},
      {"nor buttons 8 to 11", {"\x1b[<128;3;3M"}, {}, {}},
      {"a field short", {"\x1b[<0;3Mx"}, {0x2D78}, {}},
      {"a field too many", {"\x1b[<0;3;3;3M"}, {}, {}},
      {"an empty field", {"\x1b[<0;;3M"}, {}, {}},
      {"row 0", {"\x1b[<0;3;0M"}, {}, {}},
      {"an absurd number", {"\x1b[<0;99999999999;3M"}, {}, {}},
      {"sub-parameters", {"\x1b[<0:1;3;3M"}, {}, {}},
      {"another final", {"\x1b[<0;3;3t"}, {}, {}},
      {"cut short for good", {"\x1b[<0;3;"}, {}, {}},
      {"cut by a key's Esc", {"\x1b[<0;3\x1b[A"}, {0x4800}, {}},
      {"the old form", {"\x1b[M +,"}, {}, {{11, 10, 1}}},
      {"the old form's release", {"\x1b[M +,\x1b[M#+,"}, {}, {{11, 10, 1}, {11, 10, 0}}},
      {"the old form cut short", {"\x1b[M +"}, {}, {}},
      {"the old form's wheel", {"\x1b[M`+,"}, {}, {}},
  };
  for (const Case& c : cases) {
    const Decoded decoded = Decode(c.reads);
    EXPECT_EQ(decoded.keys, c.keys) << c.label;
    EXPECT_EQ(decoded.reports, c.reports) << c.label;
  }
}

TEST(MouseReports, ButtonsAreFollowedReportByReport) {
  // One reader serves the whole test, as each expected value builds on the reports before it.
  MouseReportReader reader;
  EXPECT_EQ(reader.Sgr("0;1;1", 'M')->buttons, 1);   // left down
  EXPECT_EQ(reader.Sgr("2;1;1", 'M')->buttons, 3);   // right down too
  EXPECT_EQ(reader.Sgr("34;2;1", 'M')->buttons, 3);  // a drag with the right
  EXPECT_EQ(reader.Sgr("0;2;1", 'm')->buttons, 2);   // left up
  EXPECT_FALSE(reader.Sgr("64;2;1", 'M'));           // the wheel changes nothing
  EXPECT_EQ(reader.Sgr("35;3;1", 'M')->buttons, 0);  // a move with none: all up, whatever was lost
}

TEST(MouseModes, AskForEveryMoveUnlessTheEntryTracksOnlyDrags) {
  // The entry's 1000 becomes 1003, and leaving undoes the modes in reverse order.
  const MouseModes every = MouseModesFor("\x1b[?1006;1000%?%p1%{1}%=%th%el%;");
  EXPECT_EQ(every.enter, "\x1b[?1003h\x1b[?1006h");
  EXPECT_EQ(every.leave, "\x1b[?1006l\x1b[?1003l");
  EXPECT_EQ(MouseModesFor("").enter, every.enter);
  EXPECT_EQ(MouseModesFor("\x1b[?1006;1002%?%p1%{1}%=%th%el%;").enter, "\x1b[?1002h\x1b[?1006h");
}

}  // namespace
}  // namespace zentrel::terminal::detail
