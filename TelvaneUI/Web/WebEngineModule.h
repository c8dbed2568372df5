#pragma once

#include <memory>

class QWidget;

namespace telvane {

class WebView;

// The engine's web views come from a module the program loads when the first
// player window opens: a tray that never opens one never maps the engine's
// libraries (some 18 MB resident from the start). Programs that link the
// engine in themselves (tests, benchmarks) register their maker instead.
namespace WebEngineModule {

struct Made {
    std::unique_ptr<WebView> view;
    QWidget* widget = nullptr;  // owned by the view
};
using Maker = Made (*)();

inline constexpr const char* fileName = "libtelvane-webengine.so";
// What the module exports; it registers its maker when called.
inline constexpr const char* entryName = "telvaneRegisterWebEngine";

void registerMaker(Maker maker);
// A maker is registered, or the module beside the program (or in its
// "lib/telvane" folder) loads and registers one; false, logged once, when
// neither works.
bool load();
// A new view; no view when the engine cannot be loaded.
Made make();

}  // namespace WebEngineModule

}  // namespace telvane
