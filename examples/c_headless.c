/* The screen library from C, linked through pkg-config: draws on the headless virtual PC and
   reads a cell back through the save routines. */
#include <stdio.h>
#include <zentrel/screenlib/screenlib.h>

int main(void) {
  uint8_t cell[2];
  ResetVideoState();
  FillRowCell(1, 1, 80, 0x4107);
  GetFrameCell(1, 1, 1, 1, cell);
  printf("%c %02X\n", cell[0], cell[1]);
  return cell[0] == 'A' && cell[1] == 0x07 ? 0 : 1;
}
