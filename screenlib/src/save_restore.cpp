#include <screenlib/save_restore.h>
