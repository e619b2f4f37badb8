/*
 * Feeds UTF-8 strings to ZentrelCp437FromUtf8 and compares the bytes it writes and the length it
 * returns. One test covers the conversion with ample room, the other the cut when the buffer is
 * too small.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/cp437_from_utf8.h>

#include <string>

namespace {

TEST(ZentrelCp437FromUtf8, EveryCharacterBecomesOneByte) {
  // The e of Größe is spelled \x65 because a plain e after \xe1 would be read as another hex digit
  // of that escape.
  const struct {
    const char* what;
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"ASCII, controls too", "Name:\t\x7f", "Name:\t\x7f"},
      {"letters of the code page", "Größe é Ñ", "Gr\x94\xe1\x65 \x82 \xa5"},
      {"frames and blocks", "╔═╗│█", "\xc9\xcd\xbb\xb3\xdb"},
      {"glyphs of the control bytes", "☺♫▲⌂", "\x01\x0e\x1e\x7f"},
      {"beta is the sharp s, no-break space FFh", "β\u00a0", "\xe1\xff"},
      {"no glyph: the replacement", "5 € 😀", "5 ? ?"},
      {"a stray continuation byte", "a\x80z", "a?z"},
      {"a lead byte cut by the next character", "\xc3z", "?z"},
      {"a sequence cut at the end", "ok\xe2\x94", "ok?"},
      {"an overlong form, one for each piece", "\xc0\xaf", "??"},
      {"an overlong three-byte form", "\xe0\x80\xaf", "???"},
      {"a surrogate", "\xed\xa0\x80", "???"},
      {"beyond 10FFFFh", "\xf4\x90\x80\x80", "????"},
      {"no text", "", ""},
  };
  for (const auto& c : cases) {
    char out[64];
    const size_t length = ZentrelCp437FromUtf8(out, sizeof out, c.utf8);
    EXPECT_EQ(std::string(out), c.bytes) << c.what;
    EXPECT_EQ(length, std::string(c.bytes).size()) << c.what;
  }
}

TEST(ZentrelCp437FromUtf8, CutsAsSnprintfDoes) {
  // Four bytes hold three characters and the NUL, so Gr\x94 remains while the result still counts
  // all 5.
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ZentrelCp437FromUtf8(out, sizeof out, "Größe"), 5u);
  EXPECT_EQ(std::string(out), "Gr\x94");
  EXPECT_EQ(ZentrelCp437FromUtf8(out, 1, "é"), 1u);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(ZentrelCp437FromUtf8(nullptr, 0, "é"), 1u);  // only measures
}

}  // namespace
