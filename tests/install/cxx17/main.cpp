// A headless unit test as a user writes one in C++17: keys queued by code, screens read back
// through checked buffers and through a table of the C routines, the end of input as an
// exception.
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/terminal/run_in_terminal.h>

#include <array>
#include <cstddef>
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
  expect(zentrel::checked::GetFrameCell(1, 1, 2, 1, cells), "a large enough std::array is taken");
  expect(cells[0] == 'H' && cells[1] == 0x1E && cells[2] == 'i', "the cells");
  uint8_t small[3] = {};
  expect(!zentrel::checked::GetFrameCell(1, 1, 2, 1, small), "a too small C array is refused");
  std::vector<std::byte> run(4);
  expect(zentrel::checked::GetScrn(1, 1, 2, run) && run[2] == std::byte{'i'}, "a vector");
  expect(!zentrel::checked::PutScrn(1, 1, 3, run), "a too small vector is refused");

  // The routines as a DOS program keeps them: in a table, with char buffers.
  using GetRun = void (*)(uint16_t, uint16_t, uint16_t, void*);
  const GetRun get_runs[] = {GetScrn};
  auto put_run = &PutScrn;
  static char save[4000];
  get_runs[0](1, 1, 2000, save);
  FillRowCell(1, 1, 2, 0x2007);
  put_run(1, 1, 2000, save);
  char back[2];
  GetFrameChar(1, 1, 2, 1, back);
  expect(back[0] == 'H' && back[1] == 'i', "the page restored through the table");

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
