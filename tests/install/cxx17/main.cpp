// A headless unit test as a user writes one in C++17: keys queued by code, screens read back
// through checked buffers, the end of input as an exception.
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>
#include <zentrel/vpc/headless.h>

#include <array>
#include <cstdio>
#include <vector>

static_assert(__cplusplus == 201703L, "built as C++17");

int main() {
  int failures = 0;
  auto expect = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::printf("FAIL: %s\n", what);
      ++failures;
    }
  };
  ResetVideoState();
  ColorMsg(1, 1, 0x1E, "Hi");
  std::array<uint8_t, 4> cells{};
  expect(GetFrameCell(1, 1, 2, 1, cells), "a large enough std::array is taken");
  expect(cells[0] == 'H' && cells[1] == 0x1E && cells[2] == 'i', "the cells");
  uint8_t small[3] = {};
  expect(!GetFrameCell(1, 1, 2, 1, small), "a too small C array is refused");
  std::vector<uint8_t> run(4);
  expect(GetScrn(1, 1, 2, run) && run[2] == 'i', "a vector");
  expect(!PutScrn(1, 1, 3, run), "a too small vector is refused");

  ZentrelQueueKey(ZENTREL_KEY_ALT_X);
  expect(zentrel::GetKeyOrThrow() == ZENTREL_KEY_ALT_X, "a queued key");
  try {
    zentrel::GetKeyOrThrow();
    expect(false, "end of input throws");
  } catch (const zentrel::EndOfInput&) {
  }
  expect(GetKey() == ZENTREL_KEY_END_OF_INPUT, "and is a code for GetKey");
  if (failures == 0) std::printf("cxx17 ok\n");
  return failures == 0 ? 0 : 1;
}
