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

// The returned function keeps a reference to `table`, so the table must outlive the decoder that
// asks through it; a temporary map would dangle. A name the table lacks gives nullopt, which
// leaves that key to the decoder's fallbacks: kXterm has no kf5, yet "\x1b[15~" still has to
// decode as F5, 0x3F00.
CapabilityLookup TableLookup(const std::map<std::string, std::string>& table) {
  return [&table](const char* name) -> std::optional<std::string> {
    const auto found = table.find(name);
    if (found == table.end()) return std::nullopt;
    return found->second;
  };
}

// Plays each string in `reads` as one read from the terminal and collects the keys in order. The
// decoder belongs to the caller and keeps its state between calls, so bytes left waiting by one
// call are still there for the next. Pass false for `flush_at_end` to see what the decoder gives
// while it may still hope for more bytes.
std::vector<uint16_t> Decode(KeyDecoder& decoder, const std::vector<std::string>& reads,
                             bool flush_at_end = true) {
  std::vector<uint16_t> keys;
  // Takes keys until the decoder has none ready. Each pair becomes one number with the scan code
  // in the high byte and the character in the low one: scan 0x1E with character 0x61 is 0x1E61,
  // the letter a.
  auto take = [&] {
    while (const std::optional<KeyPair> key = decoder.Next()) {
      keys.push_back(static_cast<uint16_t>(key->scan << 8 | key->character));
    }
  };
  for (const std::string& bytes : reads) {
    decoder.Feed(bytes);
    // Asking after each read, not once at the end, calls Next() while half a sequence is held: for
    // the reads Esc, "[", "1;", "5" and "D" the first four must give nothing.
    take();
  }
  // Flush() stands for the moment when the wait for more bytes runs out. Without it a trailing Esc
  // stays held as the possible start of a sequence and is missing from the result.
  if (flush_at_end) {
    decoder.Flush();
    take();
  }
  return keys;
}

// A new decoder for each call keeps the table cases independent: no held byte or noted answer
// passes from one case to the next.
std::vector<uint16_t> Decode(const std::string& bytes) {
  KeyDecoder decoder(TableLookup(kXterm));
  return Decode(decoder, {bytes});
}

struct Case {
  const char* label;
  // Made from a plain literal, which ends at its first zero byte, so a case that needs a NUL must
  // give the length as well.
  std::string bytes;
  // The expected pairs in order, scan code high and character low. The low byte is 0 for keys
  // without a character, and the list is empty when the bytes must give no key.
  std::vector<uint16_t> keys;
};

TEST(KeyDecoder, SequencesAndBytesGiveBiosPairs) {
  // Equal characters are told apart by scan code: DEL gives 0x0E08 and Ctrl-H 0x2308, since kbs is
  // DEL in kXterm. Non-ASCII characters carry scan code 0 and their code page byte, so U+00E9 is
  // 0x0082. Literals such as "\x1b" "1" are split because a hex escape takes in every hex digit
  // after it.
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
      {"Esc first with Enter, Tab, Backspace, a control character: Alt",
       "\x1b\r\x1b\t\x1b\x7f\x1b\x01",
       {0x1C00, 0xA500, 0x0E00, 0x1E00}},
      {"Alt-Space, Alt-Shift-1", "\x1b \x1b!", {0x3920, 0x7800}},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the label tells
  // which one failed, as they all share this line.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.label;
}

// Key reports as the terminals that speak a key protocol send them, recorded from each: kitty's
// keyboard protocol with disambiguation, xterm's modifyOtherKeys level 2 and tmux's extended
// keys. Each gives the PC's pair, or nothing where the PC keyboard has no such combination.
TEST(KeyDecoder, KeyProtocolReportsGiveEveryPcCombination) {
  // The modifier parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4. So "\x1b[97;5u" is
  // code 97, a, with Ctrl, and gives 0x1E01. xterm's form puts the modifier before the code, as in
  // "27;5;105~". Where Alt and Ctrl are both held, Alt decides the pair: 120 with 7 is 0x2D00,
  // plain Alt-X. The 129 in the keypad case is 1 plus the Num Lock bit, which must not change the
  // key.
  const Case cases[] = {
      // kitty
      {"kitty Esc, at once", "\x1b[27u", {0x011B}},
      {"kitty Ctrl-Enter, Ctrl-Backspace, Shift-Tab",
       "\x1b[13;5u\x1b[127;5u\x1b[9;2u",
       {0x1C0A, 0x0E7F, 0x0F00}},
      {"kitty Alt-Enter, Alt-Backspace, Alt-Esc, Ctrl-Tab",
       "\x1b[13;3u\x1b[127;3u\x1b[27;3u\x1b[9;5u",
       {0x1C00, 0x0E00, 0x0100, 0x9400}},
      {"kitty Ctrl and Alt with letters, Shift-Alt, Ctrl-Alt",
       "\x1b[97;5u\x1b[103;3u\x1b[103;4u\x1b[120;7u",
       {0x1E01, 0x2200, 0x2200, 0x2D00}},
      {"kitty Ctrl-I, Ctrl-M, Ctrl-[ apart from Tab, Enter, Esc",
       "\x1b[105;5u\x1b[109;5u\x1b[91;5u\t\r",
       {0x1709, 0x320D, 0x1A1B, 0x0F09, 0x1C0D}},
      {"kitty Ctrl-2, Ctrl-6, Ctrl--, Ctrl-\\, Ctrl-Space",
       "\x1b[50;5u\x1b[54;5u\x1b[45;5u\x1b[92;5u\x1b[32;5u",
       {0x0300, 0x071E, 0x0C1F, 0x2B1C, 0x3920}},
      {"kitty Alt with digits, - and =, Alt-Shift-1",
       "\x1b[49;3u\x1b[48;3u\x1b[45;3u\x1b[61;3u\x1b[49;4u",
       {0x7800, 0x8100, 0x8200, 0x8300, 0x7800}},
      {"kitty Ctrl-1 and Ctrl-; have no PC key", "\x1b[49;5u\x1b[59;5ua", {0x1E61}},
      {"kitty F1 to F4 with modifiers, F3 as 13~",
       "\x1b[1;2P\x1b[1;5Q\x1b[13~\x1b[13;3~\x1b[1;2S",
       {0x5400, 0x5F00, 0x3D00, 0x6A00, 0x5700}},
      {"kitty F11, F12 with Shift, Ctrl, Alt",
       "\x1b[23;2~\x1b[23;5~\x1b[24;3~\x1b[24~",
       {0x8700, 0x8900, 0x8C00, 0x8600}},
      {"kitty editing keys with Ctrl, Alt, Ctrl-Shift",
       "\x1b[2;5~\x1b[3;3~\x1b[1;5H\x1b[1;3F\x1b[5;5~\x1b[6;3~\x1b[1;6D\x1b[1;5A\x1b[1;3B",
       {0x9200, 0xA300, 0x7700, 0x9F00, 0x8400, 0xA100, 0x7300, 0x8D00, 0xA000}},
      {"kitty keypad: digit, Enter, Ctrl-Enter, operators, Ctrl-/",
       "\x1b[57400u\x1b[57414u\x1b[57414;5u\x1b[57413u\x1b[57411;3u\x1b[57410;5u",
       {0x4F31, 0x1C0D, 0x1C0A, 0x4E2B, 0x3700, 0x9500}},
      {"kitty keypad editing keys, Shift gives the digit, locks ignored",
       "\x1b[57423u\x1b[57423;2u\x1b[57417;129u\x1b[57427u",
       {0x4700, 0x4737, 0x4B00, 0x4C00}},
      {"kitty repeat counts, release does not", "\x1b[97;5:2u\x1b[97;5:3u", {0x1E01}},
      {"kitty Super and Meta count as Alt", "\x1b[120;9u\x1b[120;33u", {0x2D00, 0x2D00}},
      {"kitty keys the PC lacks: F13, Caps Lock, Alt-e-acute",
       "\x1b[57376u\x1b[57358u\x1b[233;3u",
       {}},
      // xterm, modifyOtherKeys 2
      {"xterm Ctrl-Enter, Ctrl-Backspace, Ctrl-Tab, Shift-Tab",
       "\x1b[27;5;13~\x1b[27;5;127~\x1b[27;5;9~\x1b[27;2;9~",
       {0x1C0A, 0x0E7F, 0x9400, 0x0F00}},
      {"xterm Alt and Ctrl with characters, shifted ones as their key",
       "\x1b[27;3;97~\x1b[27;5;105~\x1b[27;6;64~\x1b[27;6;94~\x1b[27;3;33~",
       {0x1E00, 0x1709, 0x0300, 0x071E, 0x7800}},
      {"xterm Meta (9) counts as Alt", "\x1b[27;9;120~", {0x2D00}},
      // tmux with extended keys (recorded from tmux 3.3a)
      {"tmux Ctrl-Enter, Ctrl-Backspace, Ctrl-2, Ctrl-6, Ctrl-Shift-A",
       "\x1b[13;5u\x1b[127;5u\x1b[50;5u\x1b[54;5u\x1b[65;6u",
       {0x1C0A, 0x0E7F, 0x0300, 0x071E, 0x1E01}},
      {"tmux Shift-Tab, Ctrl-Tab, Alt as Esc first",
       "\x1b[9;2u\x1b[9;5u\x1bx",
       {0x0F00, 0x9400, 0x2D00}},
      // Absurd parameters are no key, and take no key after them with them.
      {"absurd modifiers", "\x1b[97;999u\x1b[97;0u\x1b[1;300Aa", {0x1E61, 0x1E61}},
      {"absurd numbers", "\x1b[99999999999999u\x1b[27;5;4294967295~b", {0x3062}},
      {"markers and intermediates inside", "\x1b[1;?5u\x1b[1 u\x1b[=1uc", {0x2E63}},
      {"a sequence longer than any key is dropped",
       "\x1b[" + std::string(80, '1') + "u",
       {0x0231, 0x0231, 0x0231, 0x0231, 0x0231, 0x0231, 0x0231, 0x0231, 0x0231, 0x0231, 0x0231,
        0x0231, 0x0231, 0x0231, 0x0231, 0x0231, 0x1675}},
      {"a control character breaks a sequence off", "\x1b[12\rd", {0x1C0D, 0x2064}},
  };
  // In the over-long case 64 of the 80 digits go with the dropped sequence, and the last 16 and
  // the u are typed, so its expected list depends on the decoder's length limit.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.label;
}

// Every table names a key and its modifiers: one row per column of each, so that a row mapped to
// the wrong key or column shows.
TEST(KeyDecoder, EachTableReachesEveryModifierColumn) {
  // Capabilities of an entry made up for the test, each with bytes no fallback uses.
  const std::map<std::string, std::string> made_up = {
      {"kcbt", "\x1bxa"},  {"kent", "\x1bxb"}, {"kf11", "\x1bxc"},  {"kf12", "\x1bxd"},
      {"kf13", "\x1bxe"},  {"kf22", "\x1bxf"}, {"kf25", "\x1bxg"},  {"kf34", "\x1bxh"},
      {"kf49", "\x1bxi"},  {"kf58", "\x1bxj"}, {"kLFT", "\x1bxk"},  {"kri", "\x1bxl"},
      {"kNXT5", "\x1bxm"}, {"kDC5", "\x1bxn"}, {"kNXT3", "\x1bxo"}, {"kHOM3", "\x1bxp"},
      {"kich1", "\x1bxq"}, {"kind", "\x1bxr"},
  };
  KeyDecoder decoder(TableLookup(made_up));
  EXPECT_EQ(Decode(decoder, {"\x1bxa\x1bxb\x1bxc\x1bxd\x1bxe\x1bxf\x1bxg\x1bxh\x1bxi\x1bxj\x1bxk"
                             "\x1bxl\x1bxm\x1bxn\x1bxo\x1bxp\x1bxq\x1bxr"}),
            (std::vector<uint16_t>{0x0F00, 0x1C0D, 0x8500, 0x8600, 0x5400, 0x5D00, 0x5E00, 0x6700,
                                   0x6800, 0x7100, 0x4B00, 0x4800, 0x7600, 0x9300, 0xA100, 0x9700,
                                   0x5200, 0x5000}))
      << "terminfo";

  const Case cases[] = {
      {"SS3 and keypad forms",
       "\x1bOE\x1bOX\x1bOl\x1bOM\x1b[[E",
       {0x4C00, 0x0D3D, 0x332C, 0x1C0D, 0x3F00}},
      {"finals: Up with each modifier", "\x1b[1;2A\x1b[1;5A\x1b[1;3A", {0x4800, 0x8D00, 0x9800}},
      {"finals: Begin alone, Shift, Ctrl, Alt (none)",
       "\x1b[E\x1b[1;2E\x1b[1;5E\x1b[1;3E",
       {0x4C00, 0x4C35, 0x8F00}},
      {"finals: the back tab with Ctrl keeps its Shift", "\x1b[1;5Z", {0x9400}},
      {"numbers: Ins with each modifier", "\x1b[2;2~\x1b[2;5~\x1b[2;3~", {0x5200, 0x9200, 0xA200}},
      {"numbers: F5, F6, F12 with each modifier",
       "\x1b[15;2~\x1b[15;5~\x1b[15;3~\x1b[17;2~\x1b[24;2~\x1b[24;5~",
       {0x5800, 0x6200, 0x6C00, 0x5900, 0x8800, 0x8A00}},
      {"kitty keypad digit alone, Shift, Ctrl, Alt (none)",
       "\x1b[57400u\x1b[57400;2u\x1b[57400;5u\x1b[57400;3u",
       {0x4F31, 0x4F00, 0x7500}},
      {"kitty keypad Left and Begin: Num Lock off, Shift gives the digit",
       "\x1b[57417u\x1b[57417;2u\x1b[57417;5u\x1b[57417;3u\x1b[57427;2u",
       {0x4B00, 0x4B34, 0x7300, 0x4C35}},
      {"kitty keypad Enter, /, *, - with Alt and Ctrl",
       "\x1b[57414;3u\x1b[57410;3u\x1b[57411;3u\x1b[57412;5u",
       {0xA600, 0xA400, 0x3700, 0x8E00}},
      {"kitty keypad equals and separator: the main keyboard's",
       "\x1b[57415u\x1b[57415;2u\x1b[57415;3u\x1b[57416;2u",
       {0x0D3D, 0x0D2B, 0x8300, 0x333C}},
      {"reports of control keys: Alt-Tab, Ctrl-Esc, ^H as Backspace, Shift-Backspace",
       "\x1b[9;3u\x1b[27;5u\x1b[8;5u\x1b[127;2u",
       {0xA500, 0x011B, 0x0E7F, 0x0E08}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.label;
}

// With modifyOtherKeys, tmux sends Alt with a key it has no report for (Esc, the keypad's keys)
// as Esc before that key's bytes, all in one write: one key, Alt with it, or none where the PC
// has no such combination. Before other keys, and without that protocol, Esc was typed alone.
TEST(KeyDecoder, AltAsEscBeforeASequenceWithModifyOtherKeys) {
  const Case cases[] = {
      {"Alt-Esc", "\x1b\x1b", {0x0100}},
      {"Alt with keypad Enter and /", "\x1b\x1bOM\x1b\x1bOo", {0xA600, 0xA400}},
      {"Esc before an arrow was typed: tmux reports Alt-Up itself",
       "\x1b\x1bOA\x1b\x1b[1;5D",
       {0x011B, 0x4800, 0x011B, 0x7300}},
      {"Alt with a keypad digit is no key", "\x1b\x1bOq", {}},
      {"Esc, then Alt-x: no sequence after the Esc", "\x1b\x1bx", {0x011B, 0x2D00}},
      {"Esc, then a report", "\x1b\x1b[97;5u", {0x011B, 0x1E01}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder(TableLookup(kXterm));
    decoder.UseProtocol(KeyProtocol::kModifyOtherKeys);
    EXPECT_EQ(Decode(decoder, {c.bytes}), c.keys) << c.label;
  }

  KeyDecoder tmux(TableLookup(kXterm));
  tmux.UseProtocol(KeyProtocol::kModifyOtherKeys);
  EXPECT_EQ(Decode(tmux, {"\x1b"}, false), std::vector<uint16_t>{});
  EXPECT_TRUE(tmux.PendingIsWhole());
  EXPECT_EQ(Decode(tmux, {"\x1b"}, false), std::vector<uint16_t>{});
  EXPECT_TRUE(tmux.PendingIsWhole());  // Alt-Esc, or Alt with a key still to come
  EXPECT_EQ(Decode(tmux, {"O", "M"}, false), std::vector<uint16_t>{0xA600});
  EXPECT_FALSE(tmux.Pending());

  KeyDecoder legacy(TableLookup(kXterm));
  EXPECT_EQ(Decode(legacy, {"\x1b\x1bOM\x1b"}, false), (std::vector<uint16_t>{0x011B, 0x1C0D}));
  EXPECT_FALSE(legacy.PendingIsWhole());  // a lone Esc waits for the pause
  EXPECT_EQ(Decode(legacy, {"\x1b"}), (std::vector<uint16_t>{0x011B, 0x011B}));
}

// The answers to the queries at start are noted and never typed, whether they come in time,
// late among keys, split or garbled.
TEST(KeyDecoder, AnswersAreTakenOutOfTheKeys) {
  KeyDecoder kitty(TableLookup(kXterm));
  // The reads cut the flags answer before its final u and the version answer between the Esc and
  // the backslash that end it. If that Esc were taken as a key or as an Alt prefix, a stray key
  // would appear between a and b.
  EXPECT_EQ(Decode(kitty, {"a\x1b[?1", "u\x1bP>|kitty(0.26.5)\x1b", "\\\x1b[?62;c", "b"}),
            (std::vector<uint16_t>{0x1E61, 0x3062}));
  EXPECT_EQ(kitty.answers().kitty_flags, 1u);
  // The text between the ">|" and the closing Esc-backslash, joined from two reads and without
  // either mark.
  EXPECT_EQ(kitty.answers().version, "kitty(0.26.5)");
  EXPECT_TRUE(kitty.answers().device_attributes);

  KeyDecoder garbled(TableLookup(kXterm));
  // Each malformed answer is still swallowed whole, so none of its bytes turns into typing, but
  // nothing is noted from it: flags of 99, flags with a colon part, a version holding a control
  // character, and attributes with "=" inside.
  EXPECT_EQ(Decode(garbled, {"\x1b[?99u\x1b[?1:2u\x1bP>|\x01\x1b\\\x1b[?6;=c\x1bPq"}),
            (std::vector<uint16_t>{0x1900, 0x1071}));  // Esc P and no '>': Alt-P
  EXPECT_FALSE(garbled.answers().kitty_flags);
  EXPECT_EQ(garbled.answers().version, "");
  EXPECT_FALSE(garbled.answers().device_attributes);

  // A version string cut short and never ended holds no key and is not waited for past its end.
  KeyDecoder cut(TableLookup(kXterm));
  EXPECT_EQ(Decode(cut, {"\x1bP>|tmux 3.3a"}), std::vector<uint16_t>{});
  // The flush inside Decode gave up the unfinished string, so nothing may be left to wait for.
  EXPECT_FALSE(cut.Pending());
  // An endless string must not swallow typing for good. Of the 300 x's, 256 go with the string
  // before the decoder gives it up, and the other 44 come out as keys without a flush.
  EXPECT_EQ(Decode(cut, {"\x1bP>" + std::string(300, 'x')}, false).size(), 44u);
}

// Ctrl-C, Ctrl-\ and Ctrl-Z reported as keys stand for the signals the terminal's modes give them.
TEST(KeyDecoder, ReportsOfSignalCharactersRaiseTheirSignals) {
  KeyDecoder decoder(TableLookup(kXterm));
  // Each entry pairs a control character with a signal number; 2, 3 and 20 are SIGINT, SIGQUIT and
  // SIGTSTP on Linux. The zero entry must never match: Ctrl-2 also has character 0, yet it has to
  // stay a key and not raise 99.
  decoder.SetSignalCharacters({{0x03, 2}, {0x1C, 3}, {0x1A, 20}, {0x00, 99}});
  // Three reports become signals and leave the key list. Ctrl-2 stays 0x0300, and Ctrl-Alt-C stays
  // 0x2E00 because the Alt pair has character 0, not 0x03.
  EXPECT_EQ(Decode(decoder, {"\x1b[99;5u\x1b[92;5u\x1b[27;5;122~\x1b[50;5u\x1b[99;7u"}),
            (std::vector<uint16_t>{0x0300, 0x2E00}));
  std::vector<int> signals;
  while (const std::optional<int> signal = decoder.NextSignal()) signals.push_back(*signal);
  // Signals come through NextSignal(), apart from the keys that Decode drains, and in the order of
  // their reports.
  EXPECT_EQ(signals, (std::vector<int>{2, 3, 20}));
}

TEST(KeyDecoder, DelIsBackspaceEvenWhereTerminfoSaysCtrlH) {
  const std::map<std::string, std::string> caret_h = {{"kbs", "\x08"}};
  KeyDecoder decoder(TableLookup(caret_h));
  // With kbs as ^H, byte 0x08 means Backspace and no longer Ctrl-H, 0x2308. DEL must give the same
  // pair although the entry does not name it.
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
    // An unknown terminal fails the test without ending it, so the entries after it are still
    // checked.
    if (!LoadCapabilities(STDERR_FILENO, term)) {
      ADD_FAILURE() << term << " is not known to terminfo here";
      continue;
    }
    // TerminfoLookup() takes no terminal name: it works on the entry loaded just above, so the
    // decoder is made after the load and last used before the unload. One decoder serves all rows,
    // as Decode flushes after each.
    KeyDecoder decoder(TerminfoLookup());
    for (const Row& row : rows) {
      // Rows with an empty `term` run for each terminal, others for their own. The std::string
      // makes this compare the text and not two pointers.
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
  // Without the entry these same bytes give F5, 0x3F00, from the fallbacks, so the result shows
  // which of the two meanings wins.
  EXPECT_EQ(Decode(decoder, {"\x1b[15~"}), std::vector<uint16_t>{0x3B00});
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheRest) {
  KeyDecoder decoder(TableLookup(kXterm));
  // No flush here, so the key must come from the final D alone, the byte that completes Ctrl-Left.
  // The three steps share one decoder, and any byte wrongly left over would spoil the next result.
  EXPECT_EQ(Decode(decoder, {"\x1b", "[", "1;", "5", "D"}, false), std::vector<uint16_t>{0x7300});
  EXPECT_FALSE(decoder.Pending());
  // The second read finishes the Up arrow and begins a two-byte UTF-8 character, so one read can
  // both end a key and leave a new one waiting.
  EXPECT_EQ(Decode(decoder, {"\x1bO", "A\xc3", "\xa9"}, false),
            (std::vector<uint16_t>{0x4800, 0x0082}));
  // An Alt-letter split after its Esc is still one key.
  EXPECT_EQ(Decode(decoder, {"\x1b", "x"}, false), std::vector<uint16_t>{0x2D00});
}

TEST(KeyDecoder, WaitingBytesAreTypedWhenNoMoreCome) {
  KeyDecoder decoder(TableLookup(kXterm));
  // A lone Esc could be the key or the start of a sequence, so no key comes yet, and Pending()
  // reports that a byte is held until Flush() settles it as the Esc key, scan code 0x01.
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
