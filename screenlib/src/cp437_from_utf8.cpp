// Text from UTF-8 into the PC's character bytes.
#include <zentrel/screenlib/cp437.h>
#include <zentrel/screenlib/cp437_from_utf8.h>
#include <zentrel/screenlib/utf8_step.h>

#include <optional>

// Turns each step of NextUtf8Character into one output byte and returns the full count, so a
// result of `size` or more means the output was cut short.
extern "C" size_t ZentrelCp437FromUtf8(char* out, size_t size, const char* utf8) {
  std::string_view rest(utf8);
  size_t length = 0;
  while (!rest.empty()) {
    const zentrel::Utf8Step step = zentrel::NextUtf8Character(rest);
    uint8_t byte = ZENTREL_CP437_REPLACEMENT;
    if (step.kind == zentrel::Utf8Step::Kind::kCharacter) {
      // ASCII is the same in both, control characters too.
      const std::optional<uint8_t> glyph = step.code_point < 0x80
                                               ? static_cast<uint8_t>(step.code_point)
                                               : zentrel::Cp437FromUnicode(step.code_point);
      if (glyph) byte = *glyph;
    }
    // Adding to `length` instead of subtracting from `size` keeps a `size` of 0 from wrapping; the
    // last byte stays free for the NUL.
    if (length + 1 < size) out[length] = static_cast<char>(byte);
    ++length;
    // Never 0 here, as `rest` is not empty, so the loop ends; a trailing E2 82 goes as one
    // replacement.
    rest.remove_prefix(step.length);
  }
  if (size > 0) out[length < size ? length : size - 1] = '\0';
  return length;
}
