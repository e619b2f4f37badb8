// The document reader against the plain model of a text-mode fgets: CR bytes dropped, Ctrl-Z
// the end, pieces of at most `max` characters up to and including a newline, and a newline right
// behind `max` characters taken with them.
#include <algorithm>
#include <cstring>
#include <random>

#include "test_support.h"

namespace pagorn::testing {
namespace {

std::vector<std::string> ModelPieces(const std::string& raw, std::size_t max) {
  std::string cooked;
  for (char c : raw) {
    if (c == 0x1a) break;
    if (c != '\r') cooked += c;
  }
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < cooked.size();) {
    const std::size_t nl = cooked.find('\n', i);
    std::size_t n = nl == std::string::npos ? cooked.size() - i : nl - i + 1;
    const bool whole_line_of_max = nl != std::string::npos && n == max + 1;
    if (!whole_line_of_max) n = std::min(n, max);
    pieces.push_back(cooked.substr(i, n));
    i += n;
  }
  return pieces;
}

// What the reader's line stands for, as the piece fgets would have read: the text up to a NUL.
std::string PieceOf(const TextLine& line) {
  return std::string(line.text) + (line.newline ? "\n" : "");
}

std::string TextOf(const std::string& piece) {
  std::string text = piece.substr(0, piece.find('\0'));
  return text;
}

// Hands out the bytes a few at a time, the way a pipe does, so lines end at every place of the
// reader's buffer.
class TrickleSource : public InputSource {
 public:
  TrickleSource(std::string_view data, unsigned seed) : rest_(data), random_(seed) {}
  long Read(char* buffer, std::size_t size) override {
    const std::size_t n = std::min({size, rest_.size(), std::size_t{1} + random_() % 5000});
    std::memcpy(buffer, rest_.data(), n);
    rest_.remove_prefix(n);
    return static_cast<long>(n);
  }

 private:
  std::string_view rest_;
  std::mt19937 random_;
};

TEST(TextReaderTest, MatchesTheModel) {
  std::mt19937 random(7);
  // Lines of every length around the block sizes, with CR, NUL and tabs sprinkled in, long
  // enough to cross the reader's buffer several times.
  const char alphabet[] = "abcdefgh \t\xC3\xA9\r\r\r\n\n\n\n\n";
  for (int round = 0; round < 4; ++round) {
    std::string raw;
    const std::size_t size = round == 0 ? 300 : 400000;
    while (raw.size() < size) {
      const char c = alphabet[random() % (sizeof alphabet - 1)];
      raw += c;
      if (random() % 5000 == 0) raw += std::string(random() % 600, 'L');
      if (random() % 3000 == 0) raw += '\0';
    }
    if (round == 3)
      raw +=
          "\x1a"
          "after";
    for (const std::size_t max : {std::size_t{254}, std::size_t{253}, std::size_t{7}})
      for (const bool trickle : {false, true}) {
        const std::vector<std::string> want = ModelPieces(raw, max);
        MemorySource whole(raw);
        TrickleSource pieces(raw, static_cast<unsigned>(round));
        TextReader reader(trickle ? static_cast<InputSource&>(pieces) : whole);
        std::size_t count = 0;
        TextLine line;
        while (reader.NextLine(max, line)) {
          const std::string piece = count < want.size() ? want[count] : "<none>";
          const bool nul = piece.find('\0') != std::string::npos;
          const std::string expected = nul ? TextOf(piece) : piece;
          const std::string got = nul ? std::string(line.text) : PieceOf(line);
          const bool ends_line = piece.back() == '\n';
          if (got != expected || (nul && line.newline) || line.ends_line != ends_line) {
            ADD_FAILURE() << "round " << round << " max " << max << " trickle " << trickle
                          << " piece " << count << " got " << ::testing::PrintToString(got)
                          << " want " << ::testing::PrintToString(expected) << " ends "
                          << line.ends_line;
            break;
          }
          ++count;
        }
        EXPECT_EQ(count, want.size()) << "round " << round << " max " << max;
      }
  }
}

TEST(TextReaderTest, WholeCharacterPiecesDoNotDependOnHowTheInputArrives) {
  // Four-byte characters across the end of a 254-byte piece, behind lead-ins of every length,
  // long enough to cross the end of the reader's buffer too.
  std::string raw;
  for (std::size_t lead = 0; raw.size() < 300000; lead = (lead + 1) % 8) {
    raw += std::string(lead, 'a');
    for (int i = 0; i < 200; ++i) raw += "\xF0\x9F\x98\x80";
    raw += '\n';
  }
  auto pieces = [&](InputSource& source) {
    TextReader reader(source);
    reader.set_whole_characters(true);
    std::vector<std::string> got;
    TextLine line;
    while (reader.NextLine(254, line)) got.push_back(PieceOf(line));
    return got;
  };
  MemorySource whole(raw);
  const std::vector<std::string> want = pieces(whole);
  for (unsigned seed = 0; seed < 20; ++seed) {
    TrickleSource trickle(raw, seed);
    EXPECT_EQ(pieces(trickle), want) << "seed " << seed;
  }
  for (const std::string& piece : want)
    EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80);
}

}  // namespace
}  // namespace pagorn::testing
