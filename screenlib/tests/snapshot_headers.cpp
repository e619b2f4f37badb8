// The snapshot headers as C++17 and C++23 programs see them: built, never run.
#include <zentrel/screenlib/attribute_look.h>
#include <zentrel/screenlib/cp437.h>
#include <zentrel/screenlib/snapshot.h>

static_assert(zentrel::kCp437[0xC9] == U'╔');
static_assert(*zentrel::Cp437FromUnicode(U'╔') == 0xC9);
static_assert(zentrel::LookOf(true, 0x01).underline);
static_assert(zentrel::AnsiColourOf(0x0E) == 11);

std::string SnapshotFromCpp() { return zentrel::Snapshot(ZENTREL_SNAPSHOT_SVG); }
