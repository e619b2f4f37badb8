// The line editor: a working copy of the caller's text, edited key by key and shown through a
// window that scrolls sideways with the cursor.
#include <zentrel/screenlib/editor.h>
#include <zentrel/screenlib/keyboard.h>
#include <zentrel/screenlib/pc_services.h>
#include <zentrel/screenlib/video_state.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "primitives.h"

namespace {

namespace detail = zentrel::detail;

constexpr uint16_t kMaxField = 255;
// Codes from here on end editing; the end of input is the first of them.
constexpr uint16_t kReservedCodes = ZENTREL_KEY_END_OF_INPUT;
constexpr uint16_t kFirstTypable = 0x20;

constexpr uint16_t kEsc = ZENTREL_KEY_ESC;
constexpr uint16_t kBackspace = ZENTREL_KEY_BACKSPACE;
constexpr uint16_t kTab = ZENTREL_KEY_TAB;
constexpr uint16_t kHome = ZENTREL_KEY_HOME;
constexpr uint16_t kLeft = ZENTREL_KEY_LEFT;
constexpr uint16_t kRight = ZENTREL_KEY_RIGHT;
constexpr uint16_t kEnd = ZENTREL_KEY_END;
constexpr uint16_t kIns = ZENTREL_KEY_INS;
constexpr uint16_t kDel = ZENTREL_KEY_DEL;
constexpr uint16_t kCtrlLeft = ZENTREL_KEY_CTRL_LEFT;
constexpr uint16_t kCtrlRight = ZENTREL_KEY_CTRL_RIGHT;
constexpr uint16_t kCtrlX = ZENTREL_KEY_CTRL_X;
constexpr uint16_t kUpperA = ZENTREL_KEY_OF_CHAR('A'), kUpperZ = ZENTREL_KEY_OF_CHAR('Z');
constexpr uint16_t kLowerA = ZENTREL_KEY_OF_CHAR('a'), kLowerZ = ZENTREL_KEY_OF_CHAR('z');
constexpr uint16_t kCaseDistance = 0x20;

constexpr uint16_t kWordStep = 5;  // Tab, Ctrl-Right and Ctrl-Left move this far

// The sets are bit maps with the highest bit first: value 41h is byte 8, mask 40h. Nothing checks
// the range here, so callers pass at most FFh, which needs a set of 32 bytes.
bool InSet(const uint8_t* set, uint16_t value) {
  return (set[value / 8] & (0x80 >> (value % 8))) != 0;
}

// Mode 2 raises a-z and mode 3 lowers A-Z; other modes change nothing. Key codes are characters
// plus one fixed base, so the ASCII distance of 20h holds between them too.
uint16_t ConvertCase(uint16_t code, uint16_t case_conversion) {
  if (case_conversion == 2 && code >= kLowerA && code <= kLowerZ) return code - kCaseDistance;
  if (case_conversion == 3 && code >= kUpperA && code <= kUpperZ) return code + kCaseDistance;
  return code;
}

// The divisor sets the pitch: the PC's timer counts about 1,193,182 times a second, so 1193 gives
// roughly 1000 Hz. If either speaker bit is already set, the timer keeps its mode and only gets
// the new divisor; both bits are cleared afterwards in either case.
void SoundErrorTone(uint16_t divisor, uint16_t length) {
  zentrel::PcServices& pc = zentrel::CurrentPcServices();
  const uint8_t gate = pc.ReadPort(zentrel::kSpeakerControlPort);
  if ((gate & 3) == 0) {
    pc.WritePort(zentrel::kSpeakerControlPort, gate | 3);
    pc.WritePort(zentrel::kTimerControlPort, 0xB6);  // channel 2, low then high byte, square wave
  }
  pc.WritePort(zentrel::kTimerChannel2Port, static_cast<uint8_t>(divisor));
  pc.WritePort(zentrel::kTimerChannel2Port, static_cast<uint8_t>(divisor >> 8));
  // The tone lasts 10 passes of an empty loop for each unit of its length, taken at the PC's
  // speed, not the host's.
  pc.DelayLoop(10u * length);
  pc.WritePort(zentrel::kSpeakerControlPort, pc.ReadPort(zentrel::kSpeakerControlPort) & ~3);
}

void SwitchInsertMode() {
  InsertMode = InsertMode == 0 ? 1 : 0;
  const uint8_t end_line = static_cast<uint8_t>(CursorSize);
  const uint8_t start_line = static_cast<uint8_t>(end_line - (InsertMode != 0 ? 4 : 1));
  CursorSize = static_cast<uint16_t>(start_line << 8 | end_line);
  zentrel::CurrentPcServices().SetCursorShape(start_line, end_line);
}

// Tells EditSt to read on, to sound the error tone and read on, or to leave its loop.
enum class Outcome { kDone, kRefused, kExit };

// The field, its working copy and the view. Positions and columns are 0-based; the cursor is
// always at window column position_ - view_.
class LineEditor {
 public:
  LineEditor(uint16_t row, uint16_t left, uint16_t right, uint16_t length, uint8_t fill,
             const char* text, uint16_t start)
      : fill_(fill) {
    // The window never leaves its row; columns beyond the working copy would not fit either.
    const uint16_t last_column = std::clamp<uint16_t>(VideoCols, 1, kMaxField) - 1;
    row_ = static_cast<uint16_t>(row - 1);
    // A right of 0 wraps to FFFFh and is cut to the last column; a left beyond the right edge is
    // pulled back onto it. The width is therefore at least 1.
    const uint16_t right_column = std::min<uint16_t>(static_cast<uint16_t>(right - 1), last_column);
    left_ = std::min<uint16_t>(static_cast<uint16_t>(left - 1), right_column);
    width_ = right_column - left_ + 1;
    // The field is never narrower than its window: in 80 columns, left 10, right 90 and length 20
    // give a width and a field of 71. Scrolling and the array bounds rely on width_ <= field_ <=
    // kMaxField.
    field_ = std::max(std::min(length, kMaxField), width_);

    text_.fill(fill_);
    while (length_ < field_ && text[length_] != '\0') {
      text_[length_] = static_cast<uint8_t>(text[length_]);
      ++length_;
    }

    // A start beyond the text moves to just after it: with 3 characters in a field of 10, a start
    // of 9 becomes 4, so position_ is 3. When the text fills the field, it becomes the last
    // character's position instead.
    uint16_t n = std::max<uint16_t>(start, 1);
    if (length_ < n) n = std::min<uint16_t>(length_ + 1, field_);
    position_ = n - 1;
    if (position_ >= width_) view_ = position_ - width_ + 1;
    DrawAll();
  }

  void PlaceCursor() const {
    zentrel::CurrentPcServices().SetCursorPlace(
        static_cast<uint8_t>(VideoPage),
        {static_cast<uint8_t>(row_), static_cast<uint8_t>(left_ + Column())});
  }

  Outcome Act(uint16_t code, const uint8_t* accepted, bool autoexit) {
    switch (code) {
      case kBackspace:
        return Backspace();
      case kLeft:
        return Left();
      case kRight:
        return Right();
      case kHome:
        return Home();
      case kEnd:
        return End();
      case kDel:
        return Delete();
      case kEsc:
        return Escape();
      case kTab:
      case kCtrlRight:
        return WordRight();
      case kCtrlLeft:
        return WordLeft();
      case kCtrlX:
        return ClearToEnd();
      case kIns:
        SwitchInsertMode();
        return Outcome::kDone;
      default:
        break;
    }
    if (code < ZENTREL_KEY_CHARACTER_BASE) return Outcome::kRefused;
    // Codes past FFh + 84h come from no key; they have no place in the character set.
    const uint16_t character = code - ZENTREL_KEY_CHARACTER_BASE;
    // The range tests come first because they keep the index inside the set. This set is looked up
    // by character, not by key code: 'A' is bit 41h here but C5h in the exit set.
    if (character < kFirstTypable || character > 0xFF || !InSet(accepted, character)) {
      return Outcome::kRefused;
    }
    return Type(static_cast<uint8_t>(character), autoexit);
  }

  // One beyond the cursor's position: the 1-based position the caller sees.
  uint16_t Position() const { return position_ + 1; }

  // The buffer needs field_ + 1 bytes, and field_ exceeds the length asked for when the window is
  // wider. The last store matters when the text fills the field, as the memset ends just before
  // that byte.
  void CopyOut(char* buffer) const {
    std::memset(buffer, 0, field_);
    std::memcpy(buffer, text_.data(), length_);
    buffer[length_] = '\0';
  }

 private:
  uint16_t Column() const { return position_ - view_; }
  uint16_t RightEdge() const { return width_ - 1; }
  uint16_t LastPosition() const { return field_ - 1; }
  bool Scrolls() const { return field_ > width_; }

  // Writes the character bytes of window columns `first` to the right edge from the view.
  void DrawFrom(uint16_t first) const { Draw(first, RightEdge()); }
  void DrawAll() const { Draw(0, RightEdge()); }
  void Draw(uint16_t first, uint16_t last) const {
    std::array<uint8_t, kMaxField> cells;
    const uint16_t count = last - first + 1;
    for (uint16_t i = 0; i < count; ++i) {
      const uint16_t place = view_ + first + i;
      cells[i] = place < field_ ? text_[place] : fill_;
    }
    detail::VideoView video(detail::RoutineSettings::Current());
    // Steps of 2 on the screen and 1 in `cells` put three characters at offsets 0, 2 and 4, so the
    // attribute bytes between them keep their colours.
    detail::PutBytesSync(video, detail::CellOffset(left_ + first, row_),
                         detail::BytePlace::Memory(cells.data()), count, 2, 1);
  }

  // Closes the gap at `place` by pulling the rest of the field one position left.
  void RemoveAt(uint16_t place) {
    std::copy(text_.begin() + place + 1, text_.begin() + field_, text_.begin() + place);
    text_[LastPosition()] = fill_;
    --length_;
  }

  // In a scrolled view, position 12 and view 3 become 11 and 2, so the cursor stays at column 9.
  // The text after the removed character keeps its columns, and the text before it shifts right.
  Outcome Backspace() {
    if (position_ == 0) return Outcome::kRefused;
    RemoveAt(position_ - 1);
    --position_;
    if (view_ > 0) {
      // The view follows the text back, so only the columns up to the cursor change.
      --view_;
      Draw(0, Column());
    } else {
      DrawFrom(Column());
    }
    return Outcome::kDone;
  }

  Outcome Left() {
    if (position_ == 0) return Outcome::kRefused;
    --position_;
    if (position_ < view_) {
      view_ = position_;
      DrawAll();
    }
    return Outcome::kDone;
  }

  Outcome Right() {
    if (position_ >= length_ || position_ == LastPosition()) return Outcome::kRefused;
    const bool at_edge = Column() == RightEdge();
    ++position_;
    if (Scrolls() && at_edge) {
      ++view_;
      DrawAll();
    }
    return Outcome::kDone;
  }

  Outcome Home() {
    if (position_ == 0) return Outcome::kRefused;
    position_ = 0;
    view_ = 0;
    DrawAll();
    return Outcome::kDone;
  }

  // The target is the place after the text, or the last character when the field is full. In a
  // field of 40 with a window of 10, a text of 25 gives position 25 and view 16, which puts the
  // cursor on the right edge.
  Outcome End() {
    const bool full = length_ == field_;
    if (!Scrolls()) {
      const uint16_t target = full ? LastPosition() : length_;
      if (position_ == target) return Outcome::kRefused;
      position_ = target;
    } else {
      if (position_ == length_ || position_ == LastPosition()) return Outcome::kRefused;
      position_ = full ? LastPosition() : length_;
      view_ = length_ >= width_ ? position_ - RightEdge() : 0;
    }
    DrawAll();
    return Outcome::kDone;
  }

  Outcome Delete() {
    if (position_ >= length_) return Outcome::kRefused;
    RemoveAt(position_);
    DrawFrom(Column());
    return Outcome::kDone;
  }

  // The first Esc empties the field; another on the empty field ends editing. Clearing length_
  // places is enough, since the rest hold the fill character already.
  Outcome Escape() {
    if (length_ == 0) return Outcome::kExit;
    std::fill(text_.begin(), text_.begin() + length_, fill_);
    length_ = 0;
    position_ = 0;
    view_ = 0;
    DrawAll();
    return Outcome::kDone;
  }

  // The jump stops at the end of the text: from position 8 in a text of 10 it goes to 10, not 13.
  Outcome WordRight() {
    if (position_ == LastPosition() || position_ >= length_) return Outcome::kRefused;
    const uint16_t end = std::min(length_, LastPosition());
    position_ = std::min<uint16_t>(position_ + kWordStep, end);
    if (Column() > RightEdge()) {
      view_ = position_ - RightEdge();
      DrawAll();
    }
    return Outcome::kDone;
  }

  Outcome WordLeft() {
    if (position_ == 0) return Outcome::kRefused;
    // Handled before the subtraction, which would wrap in 16 bits: 3 - 5 gives FFFEh.
    if (position_ <= kWordStep) {
      position_ = 0;
      view_ = 0;
      DrawAll();
      return Outcome::kDone;
    }
    position_ -= kWordStep;
    if (position_ < view_) {
      view_ = position_;
      DrawAll();  // from the cursor, which now stands at the left edge
    }
    return Outcome::kDone;
  }

  Outcome ClearToEnd() {
    std::fill(text_.begin() + position_, text_.begin() + field_, fill_);
    length_ = position_;
    DrawFrom(Column());
    return Outcome::kDone;
  }

  Outcome Type(uint8_t character, bool autoexit) {
    const bool into_last = position_ == LastPosition();
    if (InsertMode == 0) {
      text_[position_] = character;
      if (position_ == length_) ++length_;
    } else {
      // Inserting needs a free place at the end, or the last character would be lost. The copy
      // runs backwards because the text moves right over itself.
      if (length_ >= field_) return Outcome::kRefused;
      std::copy_backward(text_.begin() + position_, text_.begin() + LastPosition(),
                         text_.begin() + field_);
      text_[position_] = character;
      ++length_;
    }
    const uint16_t column = Column();
    const bool at_edge = column == RightEdge();
    if (!into_last) ++position_;
    if (Scrolls() && at_edge) {
      view_ = position_ - RightEdge();
      DrawAll();
    } else {
      DrawFrom(column);
    }
    if (autoexit && into_last && length_ == field_) {
      // A field of 10 then reports position 11, a value no other way out gives. Nothing may be
      // drawn or typed from here, as position_ is outside the field.
      position_ = field_;
      return Outcome::kExit;
    }
    return Outcome::kDone;
  }

  // Between edits, the bytes from length_ up to field_ hold the fill character and position_ does
  // not exceed length_; drawing and the edits count on both.
  std::array<uint8_t, kMaxField> text_;
  uint8_t fill_;
  uint16_t row_ = 0;
  uint16_t left_ = 0;
  uint16_t width_ = 1;
  uint16_t field_ = 1;
  uint16_t length_ = 0;
  uint16_t position_ = 0;
  uint16_t view_ = 0;
};

}  // namespace

extern "C" uint16_t EditSt(uint16_t row, uint16_t left, uint16_t right, uint16_t length,
                           uint16_t case_conversion, uint16_t fill, uint16_t autoexit,
                           uint16_t tone_divisor, uint16_t tone_length, const void* accepted_set,
                           const void* exit_key_set, uint16_t* position, uint16_t* key,
                           char* buffer) {
  const auto* const accepted = static_cast<const uint8_t*>(accepted_set);
  const auto* const exit_keys = static_cast<const uint8_t*>(exit_key_set);
  if (!detail::InTextMode()) return *position;

  LineEditor editor(row, left, right, length, static_cast<uint8_t>(fill), buffer, *position);
  uint16_t code = 0;
  for (;;) {
    editor.PlaceCursor();
    code = ConvertCase(GetKey(), case_conversion);
    *key = code;
    // The exit set covers codes up to FFh: '{' is FFh and can end editing, '|' is 100h and cannot.
    // It is tested after case conversion, so it must list the converted code, and before Act, so
    // an exit key does not edit.
    if (code >= kReservedCodes || (code <= 0xFF && InSet(exit_keys, code))) break;
    const Outcome outcome = editor.Act(code, accepted, autoexit != 0);
    if (outcome == Outcome::kExit) break;
    if (outcome == Outcome::kRefused) SoundErrorTone(tone_divisor, tone_length);
  }
  // Leaving by Esc keeps the caller's text, though *position is still updated. The end of input
  // does copy the edited text out.
  if (code != kEsc) editor.CopyOut(buffer);
  *position = editor.Position();
  return *position;
}
