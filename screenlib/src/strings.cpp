#include <screenlib/strings.h>
