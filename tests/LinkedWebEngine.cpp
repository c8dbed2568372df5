// Linked into the programs that run the real web engine: they link the
// engine in, so every web view the player makes comes from it.
#include "TelvaneUI/Web/Engine/EngineWebView.h"
#include "TelvaneUI/Web/Engine/WebProfile.h"
#include "TelvaneUI/Web/WebEngineModule.h"

namespace {

const bool engineLinkedIn = [] {
    telvane::WebEngineModule::registerMaker(&telvane::EngineWebView::make, &telvane::WebProfile::releaseAtQuit);
    return true;
}();

}  // namespace
