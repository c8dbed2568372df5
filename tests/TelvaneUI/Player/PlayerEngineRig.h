#pragma once

// The real player controller on the real web engine, playing from the
// loopback stand-in of the site with the built program's page scripts.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../Web/ScriptAnswer.h"
#include "LoopbackSite.h"
#include "PlayerRig.h"
#include "StandInWatchPage.h"
#include "StandInWatchSuite.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Chat/PipChatDrawerController.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"

namespace telvane::test {

// The scripts as the program finds them: the bundle beside the built program.
inline PlayerPageScript::Scripts& programScripts() {
    static PlayerPageScript::Scripts scripts(PlayerPageScript::findBundle(
        PlayerPageScript::bundleCandidates(std::filesystem::path(TELVANE_APP_PATH).parent_path())));
    return scripts;
}

struct EngineRig {
    AppActivation activation{[](ActivationRole) {}};
    std::unique_ptr<PlayerController> player;
    StateDirectory state;

    EngineRig(const std::string& siteOrigin, const fs::path& stateFolder) : state{stateFolder} {
        player = std::make_unique<PlayerController>(activation);
        player->setSite(standInOrigins(siteOrigin));
        player->shared().scripts = &programScripts();
        player->setOpenPipStore(OpenPipStore(state));
    }
    ~EngineRig() {
        if (player) player->closeAllAtQuit();
        // Deferred deletions (sessions, views, windows) run before the rig goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each window's timers on a clock the test moves (before the first open);
    // the engine's own work goes on in real time.
    std::vector<FakeScheduler*> clocks;
    void moveClocksByHand() {
        player->shared().makeScheduler = [this] {
            auto clock = std::make_unique<FakeScheduler>();
            clocks.push_back(clock.get());
            return clock;
        };
    }
    void advance(double seconds) {
        for (FakeScheduler* clock : clocks) clock->advance(seconds);
    }
    // A second at a time as a running page lives it: each question the
    // window's watch put to its page is answered before the clocks move on.
    void advanceWhileThePageAnswers(const PipSession& session, double seconds) {
        for (double left = seconds; left > 0; left -= 1) {
            advance(std::min(left, 1.0));
            ASSERT_TRUE(waitUntil([&] { return !session.pageWatch().asking(); })) << "the page answers nothing";
        }
    }

    // The players' chats run on `clock`; each one made is written down in `chats`.
    void makeChatsOn(const std::shared_ptr<PipScheduler>& clock, std::vector<QPointer<ChatWindow>>& chats) {
        player->shared().makeChat = PipChatDrawerController::chatWindows([this, clock, &chats](ChatWindow& chat) {
            chat.site = player->shared().site;
            chat.scripts = player->shared().scripts;
            chat.scheduler = clock;
            chats.emplace_back(&chat);
        });
    }
    PipSession& open(const std::string& videoId, PipOpenTrace::Source source = PipOpenTrace::Source::tray) {
        player->open(playerRow("alpha", videoId), source);
        PipSession* session = player->session(videoId);
        if (!session) std::abort();
        return *session;
    }
    // Asks the page again each time the last answer came, until it answers `expected`.
    static bool waitForAnswer(PipSession& session, const QString& script, const Json& expected,
                              int deadlineMs = 20000) {
        auto asking = std::make_shared<bool>(false);
        auto answered = std::make_shared<bool>(false);
        return waitUntil(
            [&] {
                if (!*asking && !*answered) {
                    *asking = true;
                    session.web()->runScript(script, [asking, answered, expected](const WebScriptResult& r) {
                        *asking = false;
                        *answered = r.kind == WebScriptResult::Kind::value && r.value == expected;
                    });
                }
                return *answered;
            },
            deadlineMs);
    }
    static EngineWebView& engineView(PipSession& session) { return *static_cast<EngineWebView*>(session.web()); }
    static WebScriptResult run(PipSession& session, const QString& script) {
        return scriptAnswer(*session.web(), script,
                            [](const std::function<bool()>& done) { return waitUntil(done, 10000); })
            .value_or(WebScriptResult{});
    }
};

// Waits for the page's report that it played as it comes, not as it stands: a
// stand-in live clip opens 20 s behind its edge (the file's end), and once the
// window rejoins the edge the clip ends half a second later and says it stopped.
inline bool waitForPlayedReport(const LogCapture& log, const std::string& videoId, int deadlineMs = 20000) {
    return waitUntil([&] { return log.contains("go-live: page reports played=true for " + videoId); }, deadlineMs);
}

// Moves a chat's clock on a second at a time as a running page lives it:
// each small question the chat put to its renderer is answered before the
// clock moves on.
inline void advanceWhileTheChatAnswers(FakeScheduler& clock, const ChatWindow& chat, double seconds) {
    for (double left = seconds; left > 0; left -= 1) {
        clock.advance(std::min(left, 1.0));
        ASSERT_TRUE(waitUntil([&] { return !chat.watchdog.questionOut(); })) << "the chat's renderer answers nothing";
    }
}

// A suite whose tests play from the stand-in watch page, each with a state folder of its own.
class StandInSiteSuite : public StandInWatchSuite {
protected:
    TempDir state_;
};

}  // namespace telvane::test
