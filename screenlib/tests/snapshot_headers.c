/* The snapshot headers as a C99 program sees them: built, never run. */
#include <zentrel/screenlib/attribute_look.h>
#include <zentrel/screenlib/cp437.h>
#include <zentrel/screenlib/snapshot.h>

size_t SnapshotLengthFromC(void) {
  char text[16];
  return ZentrelSnapshot(ZENTREL_SNAPSHOT_TEXT, text, sizeof text);
}
