// The plain loops compiled once, out of line: a benchmark calls them through pointers it cannot
// see through, so their sizes reach them only at run time.
#include "plain_loops.h"

namespace zentrel::bench::plain {

const RunTimeLoops run_time = {
    StoreCellRow,  StoreByteRow, StoreCellColumn, StoreByteColumn, StoreCellRect,
    StoreByteRect, GetCellRect,  GetByteRect,     PutCellRect,     PutByteRect,
    Copy,          ScrollRowsUp, ScrollRowsDown,  ScrollCellsLeft, ScrollCellsRight,
    DrawFrame,     StoreText,
};

}  // namespace zentrel::bench::plain
