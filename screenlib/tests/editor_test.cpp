/*
 * Drives EditSt on a virtual screen with scripted key presses and checks the text, cursor, drawn
 * cells, ending key and tones it leaves behind. Most cases are table rows that go through RunEdit,
 * which paints the rows, queues the script, makes the call and gathers what a caller can see into
 * a Result. The later tests call EditSt more directly to look at tone lengths, the insert mode
 * that lasts between calls, exact buffer sizes and a graphics mode. InsertMode and CursorSize are
 * globals shared with the editor, so RunEdit sets the mode before each call.
 */
#include <gtest/gtest.h>
#include <zentrel/screenlib/editor.h>
#include <zentrel/screenlib/key_codes.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "virtual_screen.h"

namespace zentrel::testing {
namespace {

using Set = std::array<uint8_t, 32>;

// Packs values into a 256-bit set, the highest bit of each byte standing for the lowest value.
// Tab, 9, lands in byte 1 as 80h >> 1 = 40h, which is part of the 65h in kProgramKeys. Values must
// stay below 256, as the index is not checked.
Set SetOf(std::initializer_list<uint16_t> values) {
  Set set{};
  for (uint16_t v : values) set[v / 8] |= static_cast<uint8_t>(0x80 >> (v % 8));
  return set;
}

// The test program's key set, byte for byte: Tab, Ctrl-Enter, Enter, Shift-Tab, F1, F2, F8 to F10,
// Home, Up, PgUp, Left, Right, End, Down, PgDn, Alt-F10, Ctrl-Left, Ctrl-Right, Ctrl-End,
// Ctrl-PgDn, Ctrl-Home, Ctrl-PgUp.
constexpr Set kProgramKeys = {0x00, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x39,
                              0xD5, 0xC0, 0x00, 0x00, 0x00, 0x5F, 0x00, 0x08};

// Names the exit key set of a case, so that a table row can carry a word instead of 32 bytes.
// ExitSet turns it into the bytes.
enum class Exits { kF10, kF10AndUpperA, kProgram, kEveryCode };

Set ExitSet(Exits exits) {
  switch (exits) {
    case Exits::kF10:
      return SetOf({ZENTREL_KEY_F10});
    case Exits::kF10AndUpperA:
      return SetOf({ZENTREL_KEY_F10, ZENTREL_KEY_OF_CHAR('A')});
    case Exits::kProgram:
      return kProgramKeys;
    case Exits::kEveryCode:
      break;
  }
  // Reached by kEveryCode through the break above: all 256 bits are set, so each code that fits in
  // a byte is an exit key.
  Set all;
  all.fill(0xFF);
  return all;
}

// Every character from the space up except '#'.
Set Accepted() {
  Set set{};
  // The counter is wider than a byte because the loop has to pass FFh to end. The '#' left out is
  // 23h, bit 10h of byte 4, and gives the scripts a printable character that the editor must
  // refuse.
  for (uint16_t c = 0x20; c <= 0xFF; ++c) {
    if (c != '#') set[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
  }
  return set;
}

// A script of BIOS key pairs: characters stand for themselves, <Name> for a special key.
std::vector<KeyPair> Script(std::string_view script) {
  // Each pair is the scan code, then the character. Keys without a character carry 0 there, and
  // the expected results show their scan code as the ending key, such as 44h for F10.
  static const std::map<std::string_view, KeyPair> kNamed = {
      {"Esc", {0x01, 0x1B}},   {"BS", {0x0E, 0x08}},  {"Tab", {0x0F, 0x09}},
      {"Enter", {0x1C, 0x0D}}, {"F10", {0x44, 0}},    {"Home", {0x47, 0}},
      {"Up", {0x48, 0}},       {"Left", {0x4B, 0}},   {"Right", {0x4D, 0}},
      {"End", {0x4F, 0}},      {"Ins", {0x52, 0}},    {"Del", {0x53, 0}},
      {"CLeft", {0x73, 0}},    {"CRight", {0x74, 0}}, {"CtrlX", {0x2D, 0x18}},
      {"CtrlA", {0x1E, 0x01}},
  };
  std::vector<KeyPair> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '<') {
      const size_t close = script.find('>', i);
      // A name missing from the table throws here, so a misspelt script fails instead of typing
      // its letters. Each '<' needs a closing '>', and a '<' cannot itself be typed by a script.
      keys.push_back(kNamed.at(script.substr(i + 1, close - i - 1)));
      i = close;
    } else {
      // Plain characters share the scan code 10h whatever their letter, so the expected results
      // depend on the character byte alone.
      keys.push_back({0x10, static_cast<uint8_t>(script[i])});
    }
  }
  return keys;
}

// The place and the rules of one field, in the order EditSt takes them. Row and columns are
// 1-based and both columns belong to the window, so 18 to 28 is 11 cells. The length counts text
// positions and may exceed the window, which then scrolls.
struct Field {
  uint16_t row, left, right, length, case_conversion, autoexit;
};
// The test program's name field (30 positions, 11 cells) and a field that fits its window.
constexpr Field kName = {10, 18, 28, 30, 0, 0};
// Columns 32 to 36 are 5 cells for 5 positions, so this field has no need to scroll.
constexpr Field kFive = {5, 32, 36, 5, 0, 0};
// Case conversion 2 gives capitals and 3 small letters, as the key scripts show. Both helpers
// build a new field and set the other option to 0, so they cannot be combined.
constexpr Field WithCase(Field f, uint16_t c) { return {f.row, f.left, f.right, f.length, c, 0}; }
constexpr Field WithAutoexit(Field f) { return {f.row, f.left, f.right, f.length, 0, 1}; }

// The fill differs from the background dot, so a blank cell inside the window can be told from one
// that was not drawn.
constexpr uint8_t kFill = '_';
constexpr uint16_t kDivisor = 7000;
constexpr uint8_t kBackground = '.';
constexpr uint8_t kAttribute = 0x1E;

// The input of one edit. The start is a 1-based text position and may lie outside the text, as
// some cases do on purpose. The insert flag is the value InsertMode has when the call begins.
struct Edit {
  Field field;
  std::string text;
  uint16_t start;
  std::string script;
  Exits exits = Exits::kF10;
  bool insert = false;
};

// What one edit leaves for the caller. Position is 1-based within the text, column is 1-based on
// the screen, and the view is just the window's cells. Tones are those started during this call.
struct Result {
  std::string buffer;
  int column;  // 1-based column of the BIOS cursor
  std::string view;
  uint16_t key;
  uint16_t position;
  uint32_t tones;
  bool operator==(const Result&) const = default;
};

// Lets a failed comparison print both results readably. The key goes out in hexadecimal, and the
// stream is set back to decimal at once because the setting would otherwise stick to the numbers
// after it.
std::ostream& operator<<(std::ostream& os, const Result& r) {
  return os << "{\"" << r.buffer << "\", column " << r.column << ", \"" << r.view << "\", key "
            << std::hex << r.key << std::dec << ", position " << r.position << ", tones " << r.tones
            << "}";
}

// Calls EditSt with the settings the cases share, among them a tone length of 2000. The sets are
// built for each call and live until it returns. Position and key are passed through as pointers,
// so the caller sees what the editor wrote there.
uint16_t Call(const Field& f, uint16_t* position, uint16_t* key, char* buffer,
              Exits exits = Exits::kF10) {
  const Set accepted = Accepted();
  const Set exit_keys = ExitSet(exits);
  return EditSt(f.row, f.left, f.right, f.length, f.case_conversion, kFill, f.autoexit, kDivisor,
                2000, accepted.data(), exit_keys.data(), position, key, buffer);
}

// Runs one edit on a screen whose field row and the row below are dots in attribute 1Eh, checks
// that nothing but the window's characters changed, and reports what the caller can see.
Result RunEdit(VirtualScreen& screen, const Edit& edit) {
  const Field& f = edit.field;
  // The row below is painted as well, so drawing that runs on past the end of the field's row
  // shows up. The braces around the row make both list elements int, which the loop needs to
  // deduce one type.
  for (int row : {int{f.row}, f.row + 1}) {
    for (int column = 1; column <= VideoCols; ++column) {
      screen.Char(column, row) = kBackground;
      screen.Attr(column, row) = kAttribute;
    }
  }
  const std::string attributes_before = screen.Attrs(f.row) + screen.Attrs(f.row + 1);
  for (const KeyPair& key : Script(edit.script)) screen.keys().Add(key);
  // Set for each edit because the editor can leave it changed: a key script with Ins would
  // otherwise alter the next case.
  InsertMode = edit.insert ? 1 : 0;
  // Zeroed and longer than the texts used here, so each text is followed by a NUL even where the
  // case leaves it unstated.
  std::array<char, 256> buffer{};
  std::copy(edit.text.begin(), edit.text.end(), buffer.begin());
  uint16_t position = edit.start;
  // A value that is no expected key, so a call that forgets to report its key is noticed.
  uint16_t key = 0xBEEF;
  const uint32_t tones_before = screen.pc().speaker().tones_started();

  const uint16_t returned = Call(f, &position, &key, buffer.data(), edit.exits);

  // The position comes back twice, as the return value and through the pointer, and the two must
  // agree.
  EXPECT_EQ(returned, position);
  EXPECT_EQ(screen.keys().left(), 0u) << "every key of the script is read";
  // The PC counts rows and columns from 0 while the field counts from 1, hence the 1 taken off
  // here and the 1 added to the column in the result.
  EXPECT_EQ(screen.pc().cursor(VideoPage).row, f.row - 1);
  EXPECT_FALSE(screen.pc().speaker().sounding());
  // Clamps the window as the editor is expected to: a right column of 200 becomes 80, so a left
  // column of 75 gives a view of 6 cells. The left column is clamped second, so the view has at
  // least one cell.
  const int right = std::min<int>(f.right, VideoCols);
  const int left = std::min<int>(f.left, right);
  std::string row_text = screen.Text(f.row);
  const std::string view = row_text.substr(left - 1, right - left + 1);
  // Puts dots over the window once its text is saved. The whole row must then equal a row of dots,
  // which catches a character drawn on either side.
  row_text.replace(left - 1, view.size(), view.size(), kBackground);
  EXPECT_EQ(row_text, std::string(VideoCols, kBackground)) << "only the window is drawn";
  EXPECT_EQ(screen.Text(f.row + 1), std::string(VideoCols, kBackground));
  EXPECT_EQ(screen.Attrs(f.row) + screen.Attrs(f.row + 1), attributes_before)
      << "attributes are never written";
  return {buffer.data(), screen.pc().cursor(VideoPage).column + 1,
          view,          key,
          position,      screen.pc().speaker().tones_started() - tones_before};
}

const std::string kText20 = "abcdefghijklmnopqrst";
const std::string kText30 = "abcdefghijklmnopqrstuvwxyz0123";

// One row of the table: a label for the failure message, the edit, and the full result it must
// give.
struct EditCase {
  const char* what;
  Edit edit;
  Result expected;
};

TEST(EditSt, KeyScripts) {
  // The view follows from the position. After 15 characters the cursor is at position 16 in the
  // last of 11 cells, so the view starts at 16 - 10 = 6, the letter f, and ends with one fill
  // cell. An ordinary character that ends the edit is reported as its code plus 84h: 'A', 41h,
  // gives C5h. 7Bh gives FFh, the last that fits the key set, which is why 7Ch and up are typed.
  const EditCase cases[] = {
      {"the end of input ends editing like an exit key: the text as typed is kept",
       {kFive, "", 1, "abc"},
       {"abc", 35, "abc__", ZENTREL_KEY_END_OF_INPUT, 4, 0}},
      // The name field: window columns 18 to 28.
      {"10 characters fill the window",
       {kName, "", 1, "abcdefghij<F10>"},
       {"abcdefghij", 28, "abcdefghij_", 0x44, 11, 0}},
      {"the 11th character scrolls the view",
       {kName, "", 1, "abcdefghijk<F10>"},
       {"abcdefghijk", 28, "bcdefghijk_", 0x44, 12, 0}},
      {"15 characters scroll once per character from the 11th",
       {kName, "", 1, "abcdefghijklmno<F10>"},
       {"abcdefghijklmno", 28, "fghijklmno_", 0x44, 16, 0}},
      {"Home returns to the start of the text",
       {kName, "", 1, "abcdefghijklmno<Home><F10>"},
       {"abcdefghijklmno", 18, "abcdefghijk", 0x44, 1, 0}},
      {"Backspace in a scrolled view pulls the view back, the cursor keeps its column",
       {kName, "", 1, "abcdefghijklmno<BS><F10>"},
       {"abcdefghijklmn", 28, "efghijklmn_", 0x44, 15, 0}},
      {"Backspace in an unscrolled view moves the cursor left",
       {kName, "abcdef", 4, "<BS><F10>"},
       {"abdef", 20, "abdef______", 0x44, 3, 0}},
      {"Esc empties the field, a second Esc ends and keeps the caller's text",
       {kName, "hello", 3, "xy<Esc><Esc>"},
       {"hello", 18, "___________", 1, 1, 0}},
      {"typing goes on after one Esc",
       {kName, "hello", 3, "<Esc>abc<F10>"},
       {"abc", 21, "abc________", 0x44, 4, 0}},
      {"Enter outside the key set is refused",
       {kName, "hello", 3, "<Enter><F10>"},
       {"hello", 20, "hello______", 0x44, 3, 1}},
      {"Enter in the key set ends",
       {kName, "hello", 3, "<Enter>", Exits::kProgram},
       {"hello", 20, "hello______", 13, 3, 0}},
      {"Tab in the key set ends instead of moving",
       {kName, "hello", 3, "<Tab>", Exits::kProgram},
       {"hello", 20, "hello______", 9, 3, 0}},
      {"Home in the key set",
       {kName, "hello", 3, "<Home>", Exits::kProgram},
       {"hello", 20, "hello______", 0x47, 3, 0}},
      {"Left in the key set",
       {kName, "hello", 3, "<Left>", Exits::kProgram},
       {"hello", 20, "hello______", 0x4B, 3, 0}},
      {"Right in the key set",
       {kName, "hello", 3, "<Right>", Exits::kProgram},
       {"hello", 20, "hello______", 0x4D, 3, 0}},
      {"End in the key set",
       {kName, "hello", 3, "<End>", Exits::kProgram},
       {"hello", 20, "hello______", 0x4F, 3, 0}},
      {"Ctrl-Left in the key set",
       {kName, "hello", 3, "<CLeft>", Exits::kProgram},
       {"hello", 20, "hello______", 0x73, 3, 0}},
      {"Ctrl-Right in the key set",
       {kName, "hello", 3, "<CRight>", Exits::kProgram},
       {"hello", 20, "hello______", 0x74, 3, 0}},
      {"case 2 types a to z as capitals",
       {WithCase(kName, 2), "", 1, "abC1<F10>"},
       {"ABC1", 22, "ABC1_______", 0x44, 5, 0}},
      {"case 2 converts before the key set is tested",
       {WithCase(kName, 2), "hi", 3, "a", Exits::kF10AndUpperA},
       {"hi", 20, "hi_________", 0xC5, 3, 0}},
      {"without case conversion a is typed",
       {kName, "hi", 3, "a<F10>", Exits::kF10AndUpperA},
       {"hia", 21, "hia________", 0x44, 4, 0}},
      {"case 3 types A to Z as small letters",
       {WithCase(kName, 3), "", 1, "AbZ<F10>"},
       {"abz", 21, "abz________", 0x44, 4, 0}},
      {"characters from 7Ch up are typed whatever the key set holds; 7Bh ends",
       {kName, "", 1, "|}~\x80\xFF{", Exits::kEveryCode},
       {"|}~\x80\xFF", 23, "|}~\x80\xFF______", 0xFF, 6, 0}},
      {"overwrite replaces at the cursor",
       {kName, "abcdef", 2, "XY<F10>"},
       {"aXYdef", 21, "aXYdef_____", 0x44, 4, 0}},
      {"Ctrl-X clears from the cursor to the end",
       {kName, "abcdef", 3, "<CtrlX><F10>"},
       {"ab", 20, "ab_________", 0x44, 3, 0}},
      {"Del closes the gap at the cursor",
       {kName, "abcdef", 3, "<Del><F10>"},
       {"abdef", 20, "abdef______", 0x44, 3, 0}},
      {"Left inside the window",
       {kName, "abc", 4, "<Left><Left><F10>"},
       {"abc", 19, "abc________", 0x44, 2, 0}},
      {"Left at the left edge scrolls the view one position",
       {kName, kText20, 16, Repeated("<Left>", 11) + "<F10>"},
       {kText20, 18, "efghijklmno", 0x44, 5, 0}},
      {"Right inside the window",
       {kName, "abc", 1, "<Right><F10>"},
       {"abc", 19, "abc________", 0x44, 2, 0}},
      {"Right at the right edge scrolls the view one position",
       {kName, kText20, 11, "<Right><F10>"},
       {kText20, 28, "bcdefghijkl", 0x44, 12, 0}},
      {"End goes just after a short text",
       {kName, "abc", 1, "<End><F10>"},
       {"abc", 21, "abc________", 0x44, 4, 0}},
      {"End after a long text puts the cursor at the right edge",
       {kName, kText20, 1, "<End><F10>"},
       {kText20, 28, "klmnopqrst_", 0x44, 21, 0}},
      {"End in a full field goes onto the last position",
       {kName, kText30, 1, "<End><F10>"},
       {kText30, 28, "tuvwxyz0123", 0x44, 30, 0}},
      {"Tab moves 5, scrolling once it passes the right edge",
       {kName, kText20, 1, "<Tab><Tab><Tab><F10>"},
       {kText20, 28, "fghijklmnop", 0x44, 16, 0}},
      {"Tab stops just after the text",
       {kName, "abcdefg", 5, "<Tab><F10>"},
       {"abcdefg", 25, "abcdefg____", 0x44, 8, 0}},
      {"Ctrl-Right moves as Tab",
       {kName, "abcdefg", 1, "<CRight><F10>"},
       {"abcdefg", 23, "abcdefg____", 0x44, 6, 0}},
      {"Ctrl-Left inside the window",
       {kName, kText20, 21, "<CLeft><F10>"},
       {kText20, 23, "klmnopqrst_", 0x44, 16, 0}},
      {"Ctrl-Left past the left edge scrolls the view to the cursor",
       {kName, kText20, 21, "<CLeft><CLeft><CLeft><F10>"},
       {kText20, 18, "fghijklmnop", 0x44, 6, 0}},
      {"Ctrl-Left within 5 of the start goes home",
       {kName, "abcdef", 4, "<CLeft><F10>"},
       {"abcdef", 18, "abcdef_____", 0x44, 1, 0}},
      {"start position 40 on a 3-character text stands just after it",
       {kName, "abc", 40, "<F10>"},
       {"abc", 21, "abc________", 0x44, 4, 0}},
      {"a start beyond the window scrolls the view to show the cursor",
       {kName, kText20, 16, "<F10>"},
       {kText20, 28, "fghijklmnop", 0x44, 16, 0}},
      {"start position 0 counts as 1",
       {kName, "abc", 0, "<F10>"},
       {"abc", 18, "abc________", 0x44, 1, 0}},

      // A 5-position field in a 5-cell window, columns 32 to 36.
      {"insert into a full field is refused",
       {kFive, "abcde", 1, "x<F10>", Exits::kF10, true},
       {"abcde", 32, "abcde", 0x44, 1, 1}},
      {"overwrite in a full field replaces",
       {kFive, "abcde", 1, "xy<F10>"},
       {"xycde", 34, "xycde", 0x44, 3, 0}},
      {"insert pushes the rest of the text right",
       {kFive, "abc", 2, "xy<F10>", Exits::kF10, true},
       {"axybc", 35, "axybc", 0x44, 4, 0}},
      {"typing in the last position keeps the cursor there",
       {kFive, "abcd", 5, "xy<F10>"},
       {"abcdy", 36, "abcdy", 0x44, 5, 0}},
      {"autoexit: the fifth character ends at position 6 with its code",
       {WithAutoexit(kFive), "", 1, "abcde"},
       {"abcde", 36, "abcde", 'e' + 0x84, 6, 0}},
      {"autoexit waits for a character in the last position",
       {WithAutoexit(kFive), "abcd", 4, "x<F10>", Exits::kF10, true},
       {"abcxd", 36, "abcxd", 0x44, 5, 0}},
      {"End in a visible field goes just after the text",
       {kFive, "abc", 1, "<End><F10>"},
       {"abc", 35, "abc__", 0x44, 4, 0}},
      {"End in a visible full field goes onto the last position",
       {kFive, "abcde", 1, "<End><F10>"},
       {"abcde", 36, "abcde", 0x44, 5, 0}},
      {"a text longer than the field is cut to it",
       {kFive, "abcdefgh", 1, "<F10>"},
       {"abcde", 32, "abcde", 0x44, 1, 0}},

      {"a right column beyond the screen is the row's last column",
       {Field{3, 75, 200, 10, 0, 0}, "abcdefgh", 1, "<End><F10>"},
       {"abcdefgh", 80, "defgh_", 0x44, 9, 0}},
  };
  // A fresh screen for each row keeps keys, cursor and tone counts of one case out of the next.
  for (const EditCase& c : cases) {
    VirtualScreen screen;
    EXPECT_EQ(RunEdit(screen, c.edit), c.expected) << c.what;
  }
}

// A state in which one key must be refused. No expected result is written down, because the test
// derives it from the same edit without that key.
struct RefusedCase {
  const char* what;
  Edit before;  // its script leads up to the refused key
  std::string refused;
};

TEST(EditSt, RefusedKeysSoundTheToneAndChangeNothing) {
  const RefusedCase cases[] = {
      {"Backspace at the start", {kName, "abc", 1, ""}, "<BS>"},
      {"Left at the start", {kName, "abc", 1, ""}, "<Left>"},
      {"Home at the start", {kName, "abc", 1, ""}, "<Home>"},
      {"Ctrl-Left at the start", {kName, "abc", 1, ""}, "<CLeft>"},
      {"Right after the text", {kName, "abc", 4, ""}, "<Right>"},
      {"Right on the last position", {kFive, "abcde", 5, ""}, "<Right>"},
      {"End after the text", {kName, "abc", 4, ""}, "<End>"},
      {"End on the last position", {kName, kText30, 30, ""}, "<End>"},
      {"End after the text of a visible field", {kFive, "abc", 4, ""}, "<End>"},
      {"End on the last position of a visible field", {kFive, "abcde", 5, ""}, "<End>"},
      {"Del after the text", {kName, "abc", 4, ""}, "<Del>"},
      {"Tab after the text", {kName, "abc", 4, ""}, "<Tab>"},
      {"Ctrl-Right on the last position", {kName, kText30, 30, ""}, "<CRight>"},
      {"a special key with no meaning", {kName, "abc", 2, ""}, "<Up>"},
      {"Enter outside the key set", {kName, "abc", 2, ""}, "<Enter>"},
      {"a control character", {kName, "abc", 2, ""}, "<CtrlA>"},
      {"a character outside the set", {kName, "abc", 2, ""}, "#"},
      {"a character outside the set in a scrolled view", {kName, "", 1, "abcdefghijklmno"}, "#"},
      {"insert into a full field", {kFive, "abcde", 3, "", Exits::kF10, true}, "x"},
  };
  for (const RefusedCase& c : cases) {
    // Two scripts from the same start: one ends with F10 straight away, the other presses the
    // refused key first. Both end with F10, so the reported key is the same and any other
    // difference comes from the refused key.
    Edit accepted_edit = c.before;
    accepted_edit.script += "<F10>";
    Edit refused_edit = c.before;
    refused_edit.script += c.refused + "<F10>";

    VirtualScreen screen;
    Result expected = RunEdit(screen, accepted_edit);
    // The single permitted difference. Text, column, view, key and position must match the run
    // without the refused key.
    ++expected.tones;
    VirtualScreen refused_screen;
    EXPECT_EQ(RunEdit(refused_screen, refused_edit), expected) << c.what;
    // The tone must sound at the divisor passed to EditSt, so counting tones alone would not be
    // enough.
    EXPECT_EQ(refused_screen.pc().speaker().divisor(), kDivisor) << c.what;
  }
}

// The PC's time, in seconds, at each start and each end of a tone.
class ToneTimes : public zentrel::vpc::FrontEnd {
 public:
  // Keeps a reference to the PC, which therefore has to outlive this object.
  explicit ToneTimes(const zentrel::vpc::VirtualPc& pc) : pc_(pc) {}
  // Called at both edges of a tone. Cycles divided by the processor's rate give seconds, so the
  // times follow the virtual PC and not the speed of the machine running the test.
  void Tone(bool on, uint16_t /*divisor*/) override {
    (on ? starts : ends).push_back(static_cast<double>(pc_.cycles()) / zentrel::vpc::kCpuHz);
  }
  std::vector<double> starts, ends;

 private:
  const zentrel::vpc::VirtualPc& pc_;
};

TEST(EditSt, EachToneLastsItsLengthOnThePcsClock) {
  struct Case {
    uint16_t length;
    // For a length of 2000 that is 2000 * 10 * 17 = 340000 cycles, about 0.0712 seconds. The
    // largest 16-bit length, 65535, gives about 2.334 seconds.
    double seconds;  // 10 passes of the delay loop a unit, 17 cycles each, at 4.77 MHz
  };
  for (const Case c : {Case{2000, 0.0712}, Case{65535, 2.334}, Case{0, 0}}) {
    VirtualScreen screen;
    ToneTimes tones(screen.pc());
    screen.pc().set_front_end(&tones);
    // Three refused keys, a character outside the set, a special key without a meaning and the
    // character again, give three tones before F10 ends the edit.
    for (const KeyPair& k : Script("#<Up>#<F10>")) screen.keys().Add(k);
    const Set accepted = Accepted();
    const Set exit_keys = ExitSet(Exits::kF10);
    char text[32] = "abc";
    uint16_t position = 1;
    uint16_t key = 0;
    EditSt(kName.row, kName.left, kName.right, kName.length, 0, kFill, 0, kDivisor, c.length,
           accepted.data(), exit_keys.data(), &position, &key, text);
    // The recorder is declared after the screen and so is destroyed before it. Detaching it keeps
    // the PC from holding a pointer to a dead object.
    screen.pc().set_front_end(nullptr);

    // Stops the test here on a wrong count, as the loop below indexes three entries. A length of 0
    // must also start and end its tones.
    ASSERT_EQ(tones.starts.size(), 3u) << c.length;
    ASSERT_EQ(tones.ends.size(), 3u) << c.length;
    for (size_t i = 0; i < 3; ++i) {
      // The margin is 0.2 percent plus a tenth of a millisecond. The second part is what leaves
      // room when the expected length is 0.
      EXPECT_NEAR(tones.ends[i] - tones.starts[i], c.seconds, c.seconds / 500 + 1e-4) << c.length;
      if (i > 0) {
        // A tone has ended before the next one starts, so refused keys queued together sound one
        // after another.
        EXPECT_GT(tones.starts[i], tones.ends[i - 1]) << c.length;
      }
    }
  }
}

TEST(EditSt, InsShowsTheModeInTheCursorShapeAndBothSurviveTheCall) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kMonochrome, 7);
  ASSERT_EQ(CursorSize, 0x0C0D);
  char text[32] = "abc";
  uint16_t position = 1;
  uint16_t key = 0;

  for (const KeyPair& k : Script("<Ins><F10>")) screen.keys().Add(k);
  Call(kName, &position, &key, text);
  EXPECT_EQ(InsertMode, 1);
  EXPECT_EQ(CursorSize, 0x090D);
  EXPECT_EQ(screen.pc().cursor_start_line(), 9);
  EXPECT_EQ(screen.pc().cursor_end_line(), 13);

  // The next call starts in insert mode, without touching the shape.
  position = 1;
  // No Ins in this script: x goes in front of abc just because InsertMode kept its 1 from the call
  // before.
  for (const KeyPair& k : Script("x<F10>")) screen.keys().Add(k);
  Call(kName, &position, &key, text);
  EXPECT_STREQ(text, "xabc");
  EXPECT_EQ(CursorSize, 0x090D);

  // A second Ins switches back to overwriting and must restore the two-line shape, not merely
  // clear the flag.
  for (const KeyPair& k : Script("<Ins><F10>")) screen.keys().Add(k);
  Call(kName, &position, &key, text);
  EXPECT_EQ(InsertMode, 0);
  EXPECT_EQ(CursorSize, 0x0C0D);
  EXPECT_EQ(screen.pc().cursor_start_line(), 12);
  EXPECT_EQ(screen.pc().cursor_end_line(), 13);
}

TEST(EditSt, StaysInsideBuffersOfExactlyTheFieldLengthPlusOne) {
  VirtualScreen screen;
  uint16_t key = 0;

  // A text longer than the field, without a NUL inside the buffer, shortened by two: the F bytes
  // of the field are zeroed behind the text, the byte after them is left alone.
  auto short_buffer = std::make_unique<char[]>(6);
  std::copy_n("abcdef", 6, short_buffer.get());
  // Position 6 becomes 5, the last of the full field. Del there removes e and leaves the cursor
  // just after abcd, then Backspace removes d, which gives position 4.
  uint16_t position = 6;
  for (const KeyPair& k : Script("<Del><BS><F10>")) screen.keys().Add(k);
  Call(kFive, &position, &key, short_buffer.get());
  EXPECT_EQ(position, 4);
  // Both strings are given their length of 6, since a comparison up to the first NUL would miss
  // the zeroed byte and the f behind it.
  EXPECT_EQ(std::string(short_buffer.get(), 6), std::string("abc\0\0f", 6));

  // A field of 300 positions is one of 255: a start past it lands on the last position.
  auto long_buffer = std::make_unique<char[]>(256);
  std::fill_n(long_buffer.get(), 255, 'a');
  long_buffer[255] = '\0';
  position = 300;
  // The z replaces the last character and the cursor stays on position 255, so Right has nowhere
  // to go and sounds the one tone counted below.
  for (const KeyPair& k : Script("z<Right><F10>")) screen.keys().Add(k);
  const uint32_t tones_before = screen.pc().speaker().tones_started();
  Call(Field{10, 18, 28, 300, 0, 0}, &position, &key, long_buffer.get());
  EXPECT_EQ(position, 255);
  EXPECT_EQ(screen.pc().speaker().tones_started(), tones_before + 1) << "Right at the last";
  EXPECT_EQ(long_buffer[254], 'z');
  EXPECT_EQ(long_buffer[255], '\0');
  // The view shows positions 245 to 255: ten letters a and the z. Column 18 is index 17 of the
  // row.
  EXPECT_EQ(screen.Text(10).substr(17, 11), "aaaaaaaaaaz");
}

TEST(EditSt, InAGraphicsModeReturnsTheStartAndTouchesNothing) {
  VirtualScreen screen(zentrel::vpc::AdapterKind::kColour, 4);
  for (const KeyPair& k : Script("a<F10>")) screen.keys().Add(k);
  const std::vector<uint8_t> memory(screen.pc().VideoMemory().begin(),
                                    screen.pc().VideoMemory().end());
  const CursorPlace cursor = screen.pc().cursor(0);
  char text[32] = "abc";
  // Position 7 lies beyond abc, where a text mode would bring it back to 4. Getting 7 back shows
  // that the editor left before adjusting the start.
  uint16_t position = 7;
  uint16_t key = 0xBEEF;

  EXPECT_EQ(Call(kName, &position, &key, text), 7);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(key, 0xBEEF);
  EXPECT_STREQ(text, "abc");
  // Both queued keys, the a and F10, must still be waiting.
  EXPECT_EQ(screen.keys().left(), 2u) << "no key is read";
  EXPECT_TRUE(std::equal(memory.begin(), memory.end(), screen.pc().VideoMemory().begin()));
  EXPECT_EQ(screen.pc().cursor(0).row, cursor.row);
  EXPECT_EQ(screen.pc().cursor(0).column, cursor.column);
  EXPECT_EQ(screen.pc().speaker().tones_started(), 0u);
}

}  // namespace
}  // namespace zentrel::testing
