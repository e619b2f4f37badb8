/* A headless C99 program at the end of input: it queues two keys, reads them, reads on past the
   end, then goes on drawing and editing. Built without unwind tables, as C code often is. */
#include <stdio.h>
#include <zentrel/screenlib/screenlib.h>
#include <zentrel/vpc/headless.h>

static int failures = 0;

static void Expect(int ok, const char* what) {
  if (!ok) {
    printf("FAIL: %s\n", what);
    ++failures;
  }
}

int main(void) {
  uint8_t accepted[32], exits[32], cell[2];
  uint16_t position = 1, key = 0;
  char text[8] = "";
  int i;
  for (i = 0; i < 32; ++i) {
    accepted[i] = 0xFF;
    exits[i] = 0;
  }
  ResetVideoState();
  Expect(ZentrelQueueKey(ZENTREL_KEY_OF_CHAR('x')) && ZentrelQueueKey(ZENTREL_KEY_F1), "queued");
  Expect(GetKey() == ZENTREL_KEY_OF_CHAR('x') && !ZentrelInputEnded(), "first key");
  Expect(GetKey() == ZENTREL_KEY_F1, "second key");
  Expect(GetKey() == ZENTREL_KEY_END_OF_INPUT && ZentrelInputEnded(), "end of input");
  Expect(ReadKeyCode() == ZENTREL_KEY_END_OF_INPUT, "still the end");

  ZentrelQueueKey(ZENTREL_KEY_OF_CHAR('o'));
  ZentrelQueueKey(ZENTREL_KEY_OF_CHAR('k'));
  EditSt(1, 1, 5, 5, 0, ' ', 0, 1000, 1, accepted, exits, &position, &key, text);
  Expect(key == ZENTREL_KEY_END_OF_INPUT && position == 3, "the editor ends at the end of input");

  FillRowCell(1, 2, 1, 0x4107);
  GetFrameCell(1, 2, 1, 2, cell);
  Expect(cell[0] == 'A' && cell[1] == 0x07, "drawing goes on");
  if (failures == 0) printf("%s\n", text);
  return failures == 0 ? 0 : 1;
}
