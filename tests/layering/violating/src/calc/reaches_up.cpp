// A calculation file that reaches up into the console: the check must refuse it.
#include "calc/rounding.h"
#include "console/console.h"
