// Keys from a real terminal: raw bytes read from its descriptor, decoded with the terminal's
// terminfo keys. The only file pair that asks terminfo about input.
#pragma once

#include "key_decoder.h"

namespace zentrel::terminal::detail {

// Looks capabilities up in the terminfo entry loaded (LoadCapabilities).
CapabilityLookup TerminfoLookup();

class TtyInput {
 public:
  // How long the rest of a sequence may take after its Esc before the Esc counts as typed alone.
  static constexpr int kEscapeWaitMs = 50;

  enum class Event { kKey, kWake, kEnd };

  // Pre: `fd` is the terminal, open for reading, and outlives this object.
  TtyInput(int fd, const CapabilityLookup& lookup) : fd_(fd), decoder_(lookup) {}

  // Blocks until a key is decoded (stored in `key`), `wake_fd` becomes readable, or input ends
  // for good (the terminal closed).
  Event Wait(int wake_fd, KeyPair& key);
  // Blocks until `wake_fd` becomes readable or the terminal closes, reading no keys: what is
  // typed meanwhile waits in the terminal for the next Wait.
  Event WaitWithoutKeys(int wake_fd);

 private:
  int fd_;
  KeyDecoder decoder_;
};

}  // namespace zentrel::terminal::detail
