#pragma once

// A script's answer from a web view, waited for in the test's own way.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "TelvaneUI/Web/WebView.h"

namespace telvane::test {

// Runs `script` in `view` and waits with `wait` for its answer; none when
// the wait gave up. The answer lands in a slot of its own, so one that comes
// after the wait gave up never writes into a frame that has returned.
inline std::optional<WebScriptResult> scriptAnswer(WebView& view, const QString& script,
                                                   const std::function<bool(const std::function<bool()>&)>& wait) {
    const auto answer = std::make_shared<std::optional<WebScriptResult>>();
    view.runScript(script, [answer](const WebScriptResult& r) { *answer = r; });
    wait([&] { return answer->has_value(); });
    return *answer;
}

}  // namespace telvane::test
