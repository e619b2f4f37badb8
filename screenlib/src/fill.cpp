#include <screenlib/fill.h>
