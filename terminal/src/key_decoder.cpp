#include "key_decoder.h"

#include <zentrel/screenlib/cp437.h>
#include <zentrel/screenlib/utf8_step.h>

#include <algorithm>
#include <string>

namespace zentrel::terminal::detail {
namespace {

constexpr char kEsc = 0x1B;

// Longer control sequences and device strings are garbage: dropped rather than waited for.
constexpr size_t kMaxControlSequence = 64;
constexpr size_t kMaxDeviceString = 256;

// The parameters of a control sequence: fields split by ';', each of numbers split by ':', an
// empty number 0. Nothing when a byte is not a digit or a number is absurdly large.
std::optional<std::vector<std::vector<uint32_t>>> FieldsOf(std::string_view parameters) {
  std::vector<std::vector<uint32_t>> fields(1, std::vector<uint32_t>(1, 0));
  for (const char c : parameters) {
    if (c == ';') {
      fields.emplace_back(1, 0);
    } else if (c == ':') {
      fields.back().push_back(0);
    } else if (c >= '0' && c <= '9') {
      uint32_t& number = fields.back().back();
      if (number > 0x10FFFF) return std::nullopt;
      number = number * 10 + static_cast<uint32_t>(c - '0');
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

// The first number of field `index`, or `fallback` where the sequence has no such field.
uint32_t Field(const std::vector<std::vector<uint32_t>>& fields, size_t index, uint32_t fallback) {
  return index < fields.size() ? fields[index][0] : fallback;
}

}  // namespace

KeyDecoder::KeyDecoder(const CapabilityLookup& lookup) {
  // The first entry of the same bytes stays: the keypad, then terminfo, then the fixed forms.
  for (const FixedSequence& keypad : KeypadSequences()) {
    sequences_.emplace(keypad.bytes, keypad.stroke);
  }
  for (const TerminfoKey& entry : kTerminfoKeys) {
    const std::optional<std::string> bytes = lookup(entry.name);
    if (bytes && bytes->size() > 1 && (*bytes)[0] == kEsc) sequences_.emplace(*bytes, entry.stroke);
  }
  if (const std::optional<std::string> kbs = lookup("kbs"); kbs && kbs->size() == 1) {
    backspace_byte_ = static_cast<uint8_t>((*kbs)[0]);
  }
  for (const FixedSequence& fixed : FixedSequences()) sequences_.emplace(fixed.bytes, fixed.stroke);
}

void KeyDecoder::Feed(std::string_view bytes) {
  bytes_.append(bytes);
  Decode(false);
}

void KeyDecoder::Flush() { Decode(true); }

bool KeyDecoder::PendingIsWhole() const {
  return protocol_ == KeyProtocol::kModifyOtherKeys && (bytes_ == "\x1b" || bytes_ == "\x1b\x1b");
}

std::optional<KeyPair> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  const KeyPair key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::SetSignalCharacters(const std::vector<SignalCharacter>& characters) {
  signal_characters_ = characters;
}

std::optional<MouseReport> KeyDecoder::NextMouse() {
  if (mouse_reports_.empty()) return std::nullopt;
  const MouseReport report = mouse_reports_.front();
  mouse_reports_.pop_front();
  return report;
}

std::optional<int> KeyDecoder::NextSignal() {
  if (signals_.empty()) return std::nullopt;
  const int signal = signals_.front();
  signals_.pop_front();
  return signal;
}

void KeyDecoder::Take(KeyStroke stroke) {
  if (const std::optional<KeyPair> key = PairOf(stroke)) keys_.push_back(*key);
}

void KeyDecoder::Decode(bool flushing) {
  while (!bytes_.empty()) {
    const auto lead = static_cast<uint8_t>(bytes_[0]);
    if (lead == kEsc) {
      if (!DecodeEscape(flushing)) return;
    } else if (lead >= 0x80) {
      if (!DecodeUtf8(flushing)) return;
    } else {
      Take(StrokeOfByte(lead, backspace_byte_));
      bytes_.erase(0, 1);
    }
  }
}

bool KeyDecoder::IsProperPrefix(std::string_view bytes) const {
  const auto next = sequences_.upper_bound(bytes);
  return next != sequences_.end() && next->first.starts_with(bytes);
}

KeyDecoder::Sequences::const_iterator KeyDecoder::SequenceAt(std::string_view bytes) const {
  for (size_t length = std::min<size_t>(bytes.size(), 16); length > 1; --length) {
    const auto found = sequences_.find(bytes.substr(0, length));
    if (found != sequences_.end()) return found;
  }
  return sequences_.end();
}

bool KeyDecoder::DecodeEscape(bool flushing) {
  // The longest known sequence at the front, unless more bytes could still make a longer one.
  if (!flushing && IsProperPrefix(bytes_)) return false;
  if (const auto found = SequenceAt(bytes_); found != sequences_.end()) {
    Take(found->second);
    bytes_.erase(0, found->first.size());
    return true;
  }
  if (bytes_.size() == 1) {
    if (!flushing) return false;
    Take({Key::kEsc});
    bytes_.clear();
    return true;
  }
  const auto second = static_cast<uint8_t>(bytes_[1]);
  if (bytes_.starts_with("\x1b[M")) {  // the old mouse report: three bytes of any value follow
    if (bytes_.size() < 6 && !flushing) return false;
    if (bytes_.size() >= 6) {
      if (const auto report = mouse_.Legacy(std::string_view(bytes_).substr(3, 3))) {
        mouse_reports_.push_back(*report);
      }
    }
    bytes_.erase(0, 6);
    return true;
  }
  if (second == '[' && bytes_.size() > 2) {
    if (DecodeControlSequence(flushing)) return true;
    if (!flushing) return false;
  }
  if (second == 'P' && (bytes_.size() == 2 || bytes_[2] == '>')) {
    if (DecodeDeviceString(flushing)) return true;
    if (!flushing) return false;
  }
  if (second == 'O' && bytes_.size() > 2) {
    bytes_.erase(0, 3);
    return true;
  }
  // With modifyOtherKeys a key and the Esc before it came in one write: Alt with that key, as
  // tmux sends Alt-Esc and Alt with the keypad's keys, for which it has no report.
  if (second == kEsc && protocol_ == KeyProtocol::kModifyOtherKeys) {
    const std::string_view key = std::string_view(bytes_).substr(1);
    if (!flushing && IsProperPrefix(key)) return false;
    if (TakeAltPrefix(key)) return true;
  }
  // Esc and a key's byte is that key with Alt, as terminals and tmux send Alt; Alt wins over
  // the Ctrl of a control character, as in the BIOS (Esc ^A is Alt-A).
  if (second != kEsc && second <= 0x7F) {
    Take({StrokeOfByte(second, backspace_byte_).key, kAlt});
    bytes_.erase(0, 2);
    return true;
  }
  Take({Key::kEsc});  // Esc, then whatever follows on its own
  bytes_.erase(0, 1);
  return true;
}

bool KeyDecoder::TakeAltPrefix(std::string_view key) {
  // tmux reports Alt with every other key itself: Esc before an arrow was typed as Esc.
  if (const auto found = SequenceAt(key);
      found != sequences_.end() && IsKeypadKey(found->second.key)) {
    Take({found->second.key, found->second.modifiers | kAlt});
    bytes_.erase(0, 1 + found->first.size());
    return true;
  }
  if (key.size() > 1) return false;
  Take({Key::kEsc, kAlt});
  bytes_.clear();
  return true;
}

bool KeyDecoder::DecodeControlSequence(bool flushing) {
  // Parameters and intermediates (20h to 3Fh) up to a final byte (40h to 7Eh).
  size_t end = 2;
  while (end < bytes_.size() && end < 2 + kMaxControlSequence) {
    const auto byte = static_cast<uint8_t>(bytes_[end]);
    if (byte >= 0x40 && byte <= 0x7E) {
      TakeControlSequence(std::string_view(bytes_).substr(2, end - 2), bytes_[end]);
      bytes_.erase(0, end + 1);
      return true;
    }
    if (byte < 0x20 || byte > 0x3F) {
      bytes_.erase(0, end);  // broken off by a byte no sequence holds: dropped up to it
      return true;
    }
    ++end;
  }
  if (end == 2 + kMaxControlSequence) {
    bytes_.erase(0, end);
    return true;
  }
  // A mouse report cut short for good is dropped: none of it is typed.
  if (flushing && bytes_[2] == '<') {
    bytes_.erase(0, end);
    return true;
  }
  return false;
}

void KeyDecoder::TakeControlSequence(std::string_view parameters, char final) {
  // Answers carry a private marker first; no key does.
  if (!parameters.empty() && parameters[0] >= 0x3C) {
    if (parameters[0] == '<') {
      if (const auto report = mouse_.Sgr(parameters.substr(1), final)) {
        mouse_reports_.push_back(*report);
      }
    } else {
      TakeAnswer(parameters[0], parameters.substr(1), final);
    }
  } else {
    TakeKey(parameters, final);
  }
}

void KeyDecoder::TakeAnswer(char marker, std::string_view parameters, char final) {
  const std::optional<std::vector<std::vector<uint32_t>>> fields = FieldsOf(parameters);
  if (marker != '?' || !fields) return;
  if (final == 'u' && fields->size() == 1 && (*fields)[0].size() == 1 && (*fields)[0][0] < 32) {
    answers_.kitty_flags = (*fields)[0][0];
  } else if (final == 'c') {
    answers_.device_attributes = true;
  }
}

void KeyDecoder::TakeKey(std::string_view parameters, char final) {
  const std::optional<std::vector<std::vector<uint32_t>>> fields = FieldsOf(parameters);
  if (!fields) return;  // intermediates, markers inside or absurd numbers: nothing a key sends
  // A release (event type 3 after the modifiers) is no key stroke; press and repeat are.
  const std::vector<uint32_t> modifier_field =
      fields->size() > 1 ? (*fields)[1] : std::vector<uint32_t>{1};
  if (modifier_field.size() > 1 && modifier_field[1] != 1 && modifier_field[1] != 2) return;
  const uint32_t modifiers = std::max<uint32_t>(modifier_field[0], 1);
  std::optional<KeyPair> key;
  bool report = false;  // a report of a character key: what the line discipline would have seen
  if (final == 'u') {
    key = KeyOfReport(Field(*fields, 0, 0), modifiers);
    report = true;
  } else if (final == '~' && Field(*fields, 0, 0) == 27 && fields->size() == 3) {
    key = KeyOfReport(Field(*fields, 2, 0), modifiers);  // modifyOtherKeys
    report = true;
  } else if (const std::optional<Modifiers> held = ModifiersOf(modifiers)) {
    if (const std::optional<KeyStroke> named = StrokeOfSequence(Field(*fields, 0, 0), final)) {
      key = PairOf({named->key, named->modifiers | *held});
    }
  }
  if (!key) return;
  if (report && key->character != 0) {
    for (const SignalCharacter& signal : signal_characters_) {
      if (signal.character != 0 && signal.character == key->character && key->character < 0x20) {
        signals_.push_back(signal.signal);
        return;
      }
    }
  }
  keys_.push_back(*key);
}

bool KeyDecoder::DecodeDeviceString(bool flushing) {
  // Esc P > | text Esc \: the name and version the terminal gave.
  if (bytes_.size() < 3) return false;
  const size_t end = std::string_view(bytes_).substr(0, 3 + kMaxDeviceString).find("\x1b\\", 3);
  if (end == std::string_view::npos) {
    if (bytes_.size() >= 3 + kMaxDeviceString) {
      bytes_.erase(0, 3 + kMaxDeviceString);
      return true;
    }
    if (!flushing) return false;
    bytes_.clear();  // cut short for good: nothing in it is a key
    return true;
  }
  const std::string_view text = std::string_view(bytes_).substr(3, end - 3);
  if (text.starts_with('|') &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    answers_.version = text.substr(1);
  }
  bytes_.erase(0, end + 2);
  return true;
}

bool KeyDecoder::DecodeUtf8(bool flushing) {
  const Utf8Step step = NextUtf8Character(bytes_);
  if (step.kind == Utf8Step::Kind::kCut && !flushing) return false;
  bytes_.erase(0, step.length);  // an ill-formed piece, or one cut for good, is dropped
  if (step.kind != Utf8Step::Kind::kCharacter) return true;
  if (const std::optional<uint8_t> byte = Cp437FromUnicode(step.code_point)) {
    keys_.push_back({0, *byte});
  }
  return true;
}

}  // namespace zentrel::terminal::detail
