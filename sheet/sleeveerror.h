#pragma once

// The error lives with the files layer, below the sheet, so that the settings
// and files layers can throw it; code of the sheet and above may still name it here.
#include "files/sleeveerror.h"
