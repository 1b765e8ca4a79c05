// A relative include finds the machine beside the including file, whatever the include folders:
// the seam check must see through it.
#include "../../src/machine/fault.h"
