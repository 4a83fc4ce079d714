#include "platform/tessel/Product.h"

// Product is header-only; this unit keeps the class paired with a source file.
