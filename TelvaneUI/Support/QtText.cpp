#include "TelvaneUI/Support/QtText.h"
