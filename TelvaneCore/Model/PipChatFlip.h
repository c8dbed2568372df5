#pragma once

#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

namespace PipChatFlip {

// A broadcast's live chat becomes its comments once its end is confirmed.
inline bool shouldFlipToComments(StreamPhase phase, bool confirmed) { return phase == StreamPhase::ended && confirmed; }

}  // namespace PipChatFlip

}  // namespace telvane
