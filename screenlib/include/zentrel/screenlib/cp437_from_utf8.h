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
#endif
