// Compiled against a program layer's include path: the platform is there, the machine must not be.
#include "machine/pc.h"
#include "platform/platform.h"
