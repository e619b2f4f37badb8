// The key decoder on the bytes of any terminal, for each terminal type installed, with its own
// sequences or told the terminal speaks modifyOtherKeys. The input's first byte picks the
// terminal, the protocol and the way the rest is read:
// - raw: any bytes, fed in chunks of any size. Every key that comes out is a valid BIOS pair,
//   the keys and mouse reports do not depend on where the reads split the bytes, and a flush at the
//   end leaves nothing waiting.
// - keys: a sequence of whole keys as terminals send them (the terminal's own key sequences,
//   typed characters, UTF-8 characters, Alt with a character, lone Esc, Esc before a key's own
//   sequence (as tmux sends Alt with a key it has no report for), control sequences of
//   any parameters, key reports of the kitty protocol and of modifyOtherKeys with any code and
//   modifiers, the terminal's answers to the queries at start and mouse reports of both forms,
//   whole or garbled, which give no key). Decoded
//   together, split anywhere, they give exactly the keys each gives
//   alone: no byte that belongs to a key is lost or taken into its neighbour. A key that leaves
//   the decoder waiting on its own (Esc) is followed by the pause that ends the wait.
#include <zentrel/screenlib/cp437.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../fuzz_input.h"
#include "../property.h"
#include "key_decoder.h"
#include "terminals.h"

namespace {

using zentrel::KeyPair;
using zentrel::fuzz::Input;
using zentrel::fuzz::Require;
using zentrel::terminal::detail::KeyDecoder;
using zentrel::terminal::detail::KeyProtocol;

bool Same(const std::vector<KeyPair>& a, const std::vector<KeyPair>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](KeyPair x, KeyPair y) {
    return x.scan == y.scan && x.character == y.character;
  });
}

// BIOS scan codes end at A6h (Alt with the keypad's Enter); no key is 0 and 0.
bool Valid(const KeyPair& key) { return key.scan <= 0xA6 && (key.scan != 0 || key.character != 0); }

void Drain(KeyDecoder& decoder, std::vector<KeyPair>& keys) {
  while (const std::optional<KeyPair> key = decoder.Next()) {
    Require(Valid(*key));
    keys.push_back(*key);
  }
  while (decoder.NextSignal()) {
  }
}

// The places of the mouse reports that came out.
void DrainMouse(KeyDecoder& decoder, std::vector<std::pair<int, int>>& reports) {
  while (const auto report = decoder.NextMouse()) {
    Require(report->row >= 0 && report->column >= 0 && report->buttons <= 7);
    reports.emplace_back(report->row, report->column);
  }
}

// One decoder per terminal and protocol, reused: each input ends with nothing waiting, as
// checked below.
KeyDecoder& DecoderFor(size_t terminal, KeyProtocol protocol) {
  static std::vector<KeyDecoder> decoders = [] {
    std::vector<KeyDecoder> all;
    for (const zentrel::fuzz::Terminal& t : zentrel::fuzz::Terminals()) {
      for (const KeyProtocol p : {KeyProtocol::kLegacy, KeyProtocol::kModifyOtherKeys}) {
        all.emplace_back(t.Lookup());
        all.back().SetSignalCharacters({{0x03, 2}, {0x1C, 3}, {0x1A, 20}});
        all.back().UseProtocol(p);
      }
    }
    return all;
  }();
  return decoders[terminal * 2 + (protocol == KeyProtocol::kLegacy ? 0 : 1)];
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One whole key as a terminal sends it.
std::string KeyBytes(Input& in, const zentrel::fuzz::Terminal& terminal) {
  const uint8_t kind = in.Byte();
  const uint8_t value = in.Byte();
  std::string bytes;
  switch (kind % 9) {
    case 0: {  // one of the terminal's own key sequences
      if (terminal.keys.empty()) break;
      auto key = terminal.keys.begin();
      std::advance(key, value % terminal.keys.size());
      bytes = key->second;
      break;
    }
    case 1:  // a typed byte: ASCII or a control character
      if ((value & 0x7F) != 0x1B) bytes += static_cast<char>(value & 0x7F);
      break;
    case 2:  // a character beyond ASCII, mostly one the PC has
      AppendUtf8(bytes, kind & 0x80 ? zentrel::kCp437[value | 0x80]
                                    : static_cast<char32_t>(0x80 + value * 61 + in.Byte()));
      break;
    case 3:  // Alt and a character (not those that start sequences: Esc [, Esc O, Esc P)
      if (value >= 0x20 && value < 0x7F && value != '[' && value != 'O' && value != 'P')
        bytes = std::string("\x1b") + static_cast<char>(value);
      break;
    case 4:  // Esc alone, or before one of the terminal's own key sequences or another Esc
      bytes = "\x1b";
      if ((kind & 0x80) && !terminal.keys.empty()) {
        auto key = terminal.keys.begin();
        std::advance(key, value % (terminal.keys.size() + 1));
        bytes += key == terminal.keys.end() ? "\x1b" : key->second;
      }
      break;
    case 5:  // a mouse report: SGR with any parameters, or the old form's three bytes
      if (kind & 0x80) {
        bytes = "\x1b[M";
        for (int i = 0; i < 3; ++i) bytes += static_cast<char>(in.Byte());
      } else {
        bytes = "\x1b[<";
        for (int i = 0; i < value % 12; ++i) bytes += "0123456789;;"[in.Byte() % 12];
        bytes += value & 0x80 ? 'm' : 'M';
      }
      break;
    case 6: {  // a key report: kitty's CSI code;mods[:event] u or modifyOtherKeys' CSI 27;mods;code
               // ~
      const uint32_t codes[] = {
          value, 0x1B, 0x0D, 0x09, 0x7F, 57399u + value % 40, 0x10FFFFu + value};
      const uint32_t code = codes[in.Byte() % 7];
      const unsigned modifiers = in.Byte() % 2 ? 1 + in.Byte() % 16 : in.Word();
      if (kind & 0x80) {
        bytes = "\x1b[27;" + std::to_string(modifiers) + ";" + std::to_string(code) + "~";
      } else {
        bytes = "\x1b[" + std::to_string(code) + ";" + std::to_string(modifiers);
        if (value & 1) bytes += ":" + std::to_string(in.Byte() % 5);
        bytes += "u";
      }
      break;
    }
    case 7:  // an answer: kitty's flags or the device attributes, any numbers
      bytes = "\x1b[?" + std::to_string(value) +
              (kind & 0x80 ? ";" + std::to_string(in.Word()) + "c" : "u");
      break;
    case 8: {  // an answer: the terminal's name and version, any bytes but its end
      bytes = "\x1bP>|";
      for (int i = 0; i < value % 24; ++i) {
        const char c = static_cast<char>(in.Byte());
        bytes += c == 0x1B ? ' ' : c;
      }
      bytes += "\x1b\\";
      break;
    }
    default: {  // a control sequence: parameters, then a final byte
      bytes = "\x1b[";
      for (int i = 0; i < value % 6; ++i) bytes += "0123456789;:"[in.Byte() % 12];
      const uint8_t final = static_cast<uint8_t>(0x40 + in.Byte() % 0x3F);
      bytes += static_cast<char>(final == '[' ? '~' : final);
      break;
    }
  }
  return bytes;
}

// Feeds `bytes` in chunks whose sizes come from the input.
void FeedInChunks(KeyDecoder& decoder, Input& in, std::string_view bytes,
                  std::vector<KeyPair>& keys) {
  while (!bytes.empty()) {
    const size_t chunk = std::min<size_t>(bytes.size(), 1 + in.Byte() % 8);
    decoder.Feed(bytes.substr(0, chunk));
    bytes.remove_prefix(chunk);
    Drain(decoder, keys);
  }
}

std::vector<KeyPair> Decoded(KeyDecoder& decoder, std::string_view bytes,
                             std::vector<std::pair<int, int>>& reports) {
  std::vector<KeyPair> keys;
  decoder.Feed(bytes);
  decoder.Flush();
  Drain(decoder, keys);
  DrainMouse(decoder, reports);
  Require(!decoder.Pending());
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Input in(data, size);
  const uint8_t choice = in.Byte();
  const auto& terminals = zentrel::fuzz::Terminals();
  const size_t which = (choice >> 2) % terminals.size();
  KeyDecoder& decoder =
      DecoderFor(which, choice & 2 ? KeyProtocol::kModifyOtherKeys : KeyProtocol::kLegacy);

  if ((choice & 1) == 0) {
    // The chunk sizes come from the same bytes, read a second time.
    const std::string raw(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::pair<int, int>> whole_reports, split_reports;
    const std::vector<KeyPair> whole = Decoded(decoder, raw, whole_reports);
    std::vector<KeyPair> split;
    FeedInChunks(decoder, in, raw, split);
    decoder.Flush();
    Drain(decoder, split);
    DrainMouse(decoder, split_reports);
    Require(!decoder.Pending());
    Require(Same(split, whole));
    Require(split_reports == whole_reports);
    return 0;
  }

  // Each key alone first, on the empty decoder; then all of them as one stream, with a pause
  // after each key that waits on its own.
  std::vector<KeyPair> expected, got;
  std::vector<std::pair<int, int>> expected_reports, got_reports;
  std::string stream;
  std::vector<size_t> pauses;
  for (int i = 0; i < 64 && !in.empty(); ++i) {
    const std::string key = KeyBytes(in, terminals[which]);
    if (key.empty()) continue;
    const size_t before = expected.size();
    decoder.Feed(key);
    const bool waits = decoder.Pending();
    decoder.Flush();
    Drain(decoder, expected);
    DrainMouse(decoder, expected_reports);
    if (key.starts_with("\x1b[<") || key.starts_with("\x1b[M")) Require(expected.size() == before);
    stream += key;
    if (waits) pauses.push_back(stream.size());
  }
  pauses.push_back(stream.size());
  size_t start = 0;
  for (const size_t pause : pauses) {
    FeedInChunks(decoder, in, std::string_view(stream).substr(start, pause - start), got);
    decoder.Flush();
    Drain(decoder, got);
    start = pause;
  }
  DrainMouse(decoder, got_reports);
  Require(!decoder.Pending());
  Require(Same(got, expected));
  Require(got_reports == expected_reports);
  return 0;
}
