#pragma once

// A stand-in for a player page: keeps the scripts the bridge ran, in order,
// and their completions for the test to answer.

#include <string>
#include <vector>

#include "TelvaneCore/Player/PipBridge.h"

namespace telvane::test {

struct ScriptedPage {
    std::vector<std::string> scripts;
    std::vector<PipBridge::Completion> pending;

    PipBridge::Evaluator evaluator() {
        return [this](const std::string& script, PipBridge::Completion done) {
            scripts.push_back(script);
            pending.push_back(std::move(done));
        };
    }
};

}  // namespace telvane::test
