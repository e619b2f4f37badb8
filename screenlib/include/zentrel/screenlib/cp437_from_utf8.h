/* Text from UTF-8: the code page 437 character bytes that the string routines write, from text
   in UTF-8, such as a ported program's string literals in a UTF-8 source file. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The byte that stands for a character code page 437 lacks, and for bytes that are not UTF-8. */
#define ZENTREL_CP437_REPLACEMENT '?'

/* Converts the null-terminated UTF-8 text `utf8` to code page 437 bytes in `out`, as snprintf
   writes: at most `size` bytes, the terminating null included (nothing when `size` is 0), and
   returns the length of the whole conversion without the null, so a result of `size` or more
   means `out` holds only its start. Every character becomes one byte: ASCII (01h to 7Fh) itself,
   a character with a glyph in the code page its byte (é 82h, ─ C4h, ☺ 01h, β E1h as ß, a no-break
   space FFh), any other character ZENTREL_CP437_REPLACEMENT, and so does each ill-formed piece
   of UTF-8 (a stray or cut sequence, an overlong form, a surrogate), one for each maximal piece.
   `out` and `utf8` must not overlap. */
size_t ZentrelCp437FromUtf8(char* out, size_t size, const char* utf8);

#ifdef __cplusplus
}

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
#endif
