#include <screenlib/editor.h>
