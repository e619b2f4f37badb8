// The first character of UTF-8 bytes, as the conversion to code page 437 and the terminal's key
// decoder both read it. C++ only, and kept out of the umbrella header, which stays light.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zentrel {

// The first character of some UTF-8 bytes: a whole character, an ill-formed piece to skip, or the
// start of a character cut off where the bytes end (more may follow, as keys typed do).
struct Utf8Step {
  enum class Kind { kCharacter, kIllFormed, kCut };
  Kind kind;
  char32_t code_point;  // of a kCharacter
  size_t length;        // bytes it takes, 1 to 4; 0 only for no bytes
};

// Pre: none; `bytes` empty gives a kCut of length 0. Well-formed means as Unicode defines it:
// no overlong forms, surrogates or code points beyond 10FFFFh.
constexpr Utf8Step NextUtf8Character(std::string_view bytes) {
  if (bytes.empty()) return {Utf8Step::Kind::kCut, 0, 0};
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {Utf8Step::Kind::kCharacter, lead, 1};
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {Utf8Step::Kind::kIllFormed, 0, 1};
  }
  char32_t code_point = lead & (0x7F >> length);
  for (size_t have = 1; have < length; ++have) {
    if (have == bytes.size()) return {Utf8Step::Kind::kCut, 0, have};
    const auto next = static_cast<uint8_t>(bytes[have]);
    if (next < low || next > high) return {Utf8Step::Kind::kIllFormed, 0, have};
    low = 0x80;
    high = 0xBF;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  return {Utf8Step::Kind::kCharacter, code_point, length};
}

}  // namespace zentrel
