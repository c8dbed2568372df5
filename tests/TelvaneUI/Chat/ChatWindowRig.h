#pragma once

// A chat window over a fake web view on a clock the test moves, beside a
// stand-in player window; and one on the real engine.

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../TelvaneCore/Player/FakeScheduler.h"
#include "../Player/PlayerEngineRig.h"
#include "TelvaneUI/Chat/ChatPanel.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Web/Engine/EngineWebView.h"
#include "TelvaneUI/Web/FakeWebView.h"

namespace telvane::test {

inline const SiteOrigins chatStandIn = *SiteOrigins::loopback("http://127.0.0.1:8123");

inline std::string heartbeatBody(bool hidden = false, int fromBottom = 0) {
    return std::string("hb:visible:hidden=") + (hidden ? "true" : "false") +
           ":focus=true:items=3:fromBottom=" + std::to_string(fromBottom) +
           ":last=abc:lastChangeAge=2:err=0:poll=-1:raf=5:showMore=0:typing=0:scrolled=-1:mode=live";
}

struct ChatRig {
    static constexpr Rect frame{600, 300, 394, 420};

    QWidget player{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    std::shared_ptr<FakeScheduler> clock = std::make_shared<FakeScheduler>();
    std::unique_ptr<ChatWindow> chat;
    // The view the chat made last.
    FakeWebView* view = nullptr;
    std::vector<std::string> opened;
    bool acted = false;
    bool reduced = true;

    explicit ChatRig(PipChatDock::Mode mode = PipChatDock::Mode::liveChat, bool attached = true)
        : chat(std::make_unique<ChatWindow>(mode)) {
        chat->site = PlayerSite(chatStandIn);
        chat->scripts = &programScripts();
        chat->scheduler = clock;
        chat->makeView = [this] {
            auto made = std::make_unique<FakeWebView>();
            view = made.get();
            return ChatWindow::MadeView{std::move(made), nullptr};
        };
        chat->reducesMotion = [this] { return reduced; };
        chat->opener = [this](const std::string& url) { opened.push_back(url); };
        chat->userJustActed = [this] { return acted; };
        // Comments are asked for from nowhere: their fetches wait for good.
        chat->runOffThread = [](std::function<void()>) {};
        player.setGeometry(Screens::toQt(Screens::space(), {200, 300, 400, 420}));
        player.show();
        if (attached) attach();
    }

    void attach() {
        chat->attach(new ChatPanel(&player), chat->makeWebView({frame.width, frame.height}), &player, frame);
    }

    // The consent cookies land; the chat page is then asked for.
    void landCookies() const {
        while (view && view->storeCookie()) {
        }
    }

    void load(const std::string& videoId = "abcdefghijk") {
        chat->load(videoId, chat->mode);
        landCookies();
    }

    static QRect qt(const Rect& r) { return Screens::toQt(Screens::space(), r); }
    QRect panelGeometry() const { return chat->panel ? chat->panel->geometry() : QRect(); }

    // The page's main frame posts to the chat's handler.
    bool post(const std::string& body, FakeWebView* from = nullptr) const {
        FakeWebView* page = from ? from : view;
        return page->post(QString::fromLatin1(ChatWindow::messageHandlerName), Json(body),
                          QUrl(QStringLiteral("http://127.0.0.1:8123")));
    }
};

// A chat window on the real engine beside a stand-in player, loading from a
// loopback site; on the GUI thread's clock, or on `clock` when given, and
// its web views on `viewClock` when given.
struct EngineChatRig {
    QWidget player{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    std::unique_ptr<ChatWindow> chat = std::make_unique<ChatWindow>(PipChatDock::Mode::liveChat);

    explicit EngineChatRig(const std::string& origin, std::shared_ptr<PipScheduler> clock = nullptr,
                           std::function<Date()> viewClock = nullptr) {
        chat->site = PlayerSite(standInOrigins(origin));
        chat->scripts = &programScripts();
        chat->reducesMotion = [] { return true; };
        chat->makeView = [viewClock] {
            auto made = EngineWebView::make();
            if (viewClock) static_cast<EngineWebView&>(*made.view).setClock(viewClock);
            return made;
        };
        // Before the panel is attached: its watchdog's timer runs on it.
        if (clock) chat->scheduler = std::move(clock);
        player.setGeometry(Screens::toQt(Screens::space(), {200, 300, 400, 420}));
        player.show();
        chat->attach(new ChatPanel(&player), chat->makeWebView({394, 420}), &player, ChatRig::frame);
    }
    ~EngineChatRig() {
        chat->tearDown();
        chat.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page's answer to an expression, asked again until it is `expected`.
    bool waitForPage(const QString& expression, const Json& expected) const {
        auto asking = std::make_shared<bool>(false);
        auto answered = std::make_shared<bool>(false);
        return waitUntil([&] {
            if (!*asking && !*answered && chat->web) {
                *asking = true;
                chat->web->runScript(expression, [asking, answered, expected](const WebScriptResult& r) {
                    *asking = false;
                    *answered = r.kind == WebScriptResult::Kind::value && r.value == expected;
                });
            }
            return *answered;
        });
    }

    EngineWebView& view() const { return static_cast<EngineWebView&>(*chat->web); }
};

}  // namespace telvane::test
