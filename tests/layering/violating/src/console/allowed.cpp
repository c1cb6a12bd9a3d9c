// A console file: allowed to include the text forms.
#include "text/numbers.h"
