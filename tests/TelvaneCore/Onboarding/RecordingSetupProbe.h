/*
 * Test double for SetupProbe in which every override appends one short text line to calls, so a
 * test can compare the whole call history as a list of strings. Refresh callbacks wait in
 * pendingRefreshes until answerAll runs them. Tests can therefore act while a refresh is
 * outstanding, or answer after the model has been destroyed. Setting answer makes refreshes reply
 * synchronously instead.
 */
#pragma once

// A setup probe that writes down each call as one line and keeps the
// refresh completions until the test answers them.

#include <functional>
#include <string>
#include <vector>

#include "TelvaneCore/Onboarding/SetupProbe.h"

namespace telvane::test {

class RecordingSetupProbe : public SetupProbe {
public:
    std::vector<std::string> calls;
    std::vector<std::function<void(SetupInputs)>> pendingRefreshes;
    // Answered at once with these facts instead of kept, when set.
    std::optional<SetupInputs> answer;

    void refreshSetupInputs(std::function<void(SetupInputs)> done) override {
        calls.push_back("refresh");
        if (answer) {
            done(*answer);
        } else {
            pendingRefreshes.push_back(std::move(done));
        }
    }
    void performSetupFix(const SetupFix& fix) override {
        // The URL is appended only when non-empty, so a fix without a URL records just its kind,
        // as in "fix openTray".
        calls.push_back("fix " + std::string(fixName(fix.kind)) + (fix.url.empty() ? "" : " " + fix.url));
    }
    void openSubscriptionImport() override { calls.push_back("import"); }
    void setLoginItem(bool enabled) override { calls.push_back(enabled ? "login on" : "login off"); }
    void commitOnboarding(const std::vector<StarterPick>& starters, const std::vector<ChannelPick>& extras,
                          const std::vector<std::string>& typed) override {
        // Starters are written by handle, extras by channel id and typed entries by raw text,
        // always in that order.
        std::string line = "commit";
        for (const auto& pick : starters) line += " " + pick.channel.handle;
        for (const auto& pick : extras) line += " pick:" + pick.channelId;
        for (const auto& text : typed) line += " typed:" + text;
        calls.push_back(line);
    }
    void setAlerts(bool enabled) override { calls.push_back(enabled ? "alerts on" : "alerts off"); }

    // Answers every refresh asked so far.
    void answerAll(const SetupInputs& inputs) {
        // The list is moved out first. A callback that starts another refresh then queues it for a
        // later answerAll instead of growing the vector being looped over.
        auto pending = std::move(pendingRefreshes);
        pendingRefreshes.clear();
        for (auto& done : pending) done(inputs);
    }

    // Turns each fix kind into its enumerator name for the call lines. "?" is reached only by a
    // value outside the listed enumerators.
    static const char* fixName(SetupFix::Kind kind) {
        switch (kind) {
            case SetupFix::Kind::openPane: return "openPane";
            case SetupFix::Kind::openURL: return "openURL";
            case SetupFix::Kind::requestNotifications: return "requestNotifications";
            case SetupFix::Kind::signIn: return "signIn";
            case SetupFix::Kind::chooseBrowser: return "chooseBrowser";
            case SetupFix::Kind::registerLogin: return "registerLogin";
            case SetupFix::Kind::openTray: return "openTray";
            case SetupFix::Kind::none: return "none";
        }
        return "?";
    }
};

}  // namespace telvane::test
