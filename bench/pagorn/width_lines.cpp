// width_lines --wcwidth|--utf8proc FILE: the plainest code that does pagorn's UTF-8 work on a
// plain document with the start values, by widths as a C program finds them: every line read in
// pieces of at most 254 bytes that end between characters, the first 75 columns of each piece
// kept whole and ended with CR LF, a form feed after every 59 lines, the output in blocks of
// 128 KiB on standard output. --wcwidth walks code points with the C library's mbrtowc and
// wcwidth; --utf8proc walks grapheme clusters with utf8proc's own calls (utf8proc_iterate,
// utf8proc_grapheme_break_stateful, utf8proc_charwidth), a cluster as wide as its widest code
// point. A byte that begins no character counts one column, as pagorn counts it.
#include <fcntl.h>
#include <utf8proc.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "peer_lines.h"

namespace {

constexpr std::size_t kPiece = 254;
constexpr std::size_t kColumns = 75;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the first kColumns columns of `text`, code point by code point.
std::size_t KeptByWcwidth(std::string_view text) {
  std::mbstate_t state{};
  std::size_t at = 0, columns = 0;
  while (at < text.size()) {
    wchar_t wc = 0;
    std::size_t size = std::mbrtowc(&wc, text.data() + at, text.size() - at, &state);
    int width = 1;
    if (size == static_cast<std::size_t>(-1) || size == static_cast<std::size_t>(-2) || size == 0) {
      size = 1;
      state = {};
    } else {
      width = std::max(::wcwidth(wc), 0);
    }
    if (columns + static_cast<std::size_t>(width) > kColumns) break;
    columns += static_cast<std::size_t>(width);
    at += size;
  }
  return at;
}

// The bytes of the first kColumns columns of `text`, cluster by cluster.
std::size_t KeptByUtf8proc(std::string_view text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto n = static_cast<utf8proc_ssize_t>(text.size());
  utf8proc_ssize_t at = 0;
  std::size_t columns = 0;
  utf8proc_int32_t state = 0;
  utf8proc_int32_t code = -1;
  utf8proc_ssize_t size = at < n ? utf8proc_iterate(p, n, &code) : 0;
  while (at < n) {
    // One cluster: this code point and those the rules join to it.
    utf8proc_ssize_t end = at + (size > 0 ? size : 1);
    int width = code >= 0 ? utf8proc_charwidth(code) : 1;
    utf8proc_int32_t last = code;
    while (end < n) {
      utf8proc_int32_t next = -1;
      size = utf8proc_iterate(p + end, n - end, &next);
      code = next;
      if (last < 0 || next < 0 || utf8proc_grapheme_break_stateful(last, next, &state)) break;
      width = std::max(width, utf8proc_charwidth(next));
      end += size;
      last = next;
    }
    if (columns + static_cast<std::size_t>(width) > kColumns) break;
    columns += static_cast<std::size_t>(width);
    at = end;
    if (at >= n) break;
  }
  return static_cast<std::size_t>(at);
}

// Where a piece of at most kPiece bytes of `line` ends between characters.
std::size_t PieceEnd(std::string_view line, bool clusters) {
  if (line.size() <= kPiece) return line.size();
  std::size_t end = kPiece;
  while (end > 0 && IsContinuation(line[end])) --end;
  while (clusters && end > 0) {
    std::size_t before = end - 1;
    while (before > 0 && IsContinuation(line[before])) --before;
    utf8proc_int32_t first = -1, second = -1;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(line.data());
    utf8proc_iterate(p + before, static_cast<utf8proc_ssize_t>(end - before), &first);
    utf8proc_iterate(p + end, static_cast<utf8proc_ssize_t>(line.size() - end), &second);
    if (first < 0 || second < 0 || utf8proc_grapheme_break(first, second)) break;
    end = before;
  }
  return end > 0 ? end : kPiece;
}

}  // namespace

int main(int argc, char** argv) {
  const bool clusters = argc == 3 && std::strcmp(argv[1], "--utf8proc") == 0;
  if (argc != 3 || (!clusters && std::strcmp(argv[1], "--wcwidth") != 0)) return 2;
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) return 2;
  const int fd = ::open(argv[2], O_RDONLY);
  if (fd < 0) return 2;
  pagorn_peer::PageOutput out;
  pagorn_peer::ForEachLine(fd, [&out, clusters](std::string_view line) {
    do {
      const std::string_view piece = line.substr(0, PieceEnd(line, clusters));
      line.remove_prefix(piece.size());
      out.Line(piece.substr(0, clusters ? KeptByUtf8proc(piece) : KeptByWcwidth(piece)));
    } while (!line.empty());
  });
  return 0;
}
