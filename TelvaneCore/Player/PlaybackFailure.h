#pragma once

// The one definition lives with the records, so the tray's warning and the
// players can be used together.
#include "TelvaneCore/Model/PlaybackFailure.h"
