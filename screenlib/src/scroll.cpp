#include <screenlib/scroll.h>
