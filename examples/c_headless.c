/* The screen library from C, linked through pkg-config: draws on the headless virtual PC, saves
   the page into a char buffer as DOS programs did and restores it, and reads a cell back. */
#include <stdio.h>
#include <zentrel/screenlib/screenlib.h>

int main(void) {
  static char save[4000];
  unsigned char cell[2];
  ResetVideoState();
  FillRowCell(1, 1, 80, 0x4107);
  GetScrn(1, 1, 2000, save);
  FillRowCell(1, 1, 80, 0x2007);
  PutScrn(1, 1, 2000, save);
  GetFrameCell(1, 1, 1, 1, cell);
  printf("%c %02X\n", cell[0], cell[1]);
  return cell[0] == 'A' && cell[1] == 0x07 ? 0 : 1;
}
