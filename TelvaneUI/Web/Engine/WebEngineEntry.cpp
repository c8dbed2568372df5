// The module's one entry point: the program calls it after loading the
// module, and every web view it makes from then on is the engine's.
#include <QtGlobal>

#include "TelvaneUI/Web/Engine/EngineWebView.h"
#include "TelvaneUI/Web/Engine/WebProfile.h"
#include "TelvaneUI/Web/WebEngineModule.h"

extern "C" Q_DECL_EXPORT void telvaneRegisterWebEngine();
extern "C" Q_DECL_EXPORT void telvaneRegisterWebEngine() {
    telvane::WebEngineModule::registerMaker(&telvane::EngineWebView::make, &telvane::WebProfile::releaseAtQuit);
}
