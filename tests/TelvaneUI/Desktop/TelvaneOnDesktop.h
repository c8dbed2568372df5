#pragma once

// The real program on a test desktop against a stand-in site on the
// loopback: the site, the program in a home of its own, and what the tests
// read of its player windows and toasts on the screen.

#include <gtest/gtest.h>

#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "DesktopAppRun.h"
#include "StandInWatchPage.h"
#include "TelvaneCore/Player/OpenPipStore.h"

namespace telvane::test {

inline constexpr const char* searchPath = "/youtubei/v1/search";
inline constexpr const char* liveVideo = "jfKfPfyJRdk";

inline fs::path pictures() { return fs::path(TELVANE_TEST_OUTPUT); }

// The stand-in site: the followed channel's live page leads to a live stream,
// and a channel search answers with a recorded result page.
struct StandInSite {
    CatalogSite site;
    StandInSite() {
        site.answer("/youtubei/v1/navigation/resolve_url",
                    {200, std::string(R"({"endpoint":{"watchEndpoint":{"videoId":")") + liveVideo + R"("}}})"});
        site.answer("/youtubei/v1/player", {200, standInLivePlayerAnswer(liveVideo)});
        site.answer(searchPath, {200, mockBody("search/np_search_channels-filter_test_2026-01.mock.json")});
    }
    // The watch page and its clip, for a player window of the program.
    void serveWatchPage() {
        site.on("/watch", [](const httplib::Request& req) {
            return SiteAnswer{200, standInWatchPage(req.get_param_value("v"), false), "text/html; charset=utf-8"};
        });
        site.answer("/clips/clip-h264.mp4", {200, readFile(fixture("clips/clip-h264.mp4")), "video/mp4"});
    }
    std::string origin() const { return site.site.origin(); }
    // What the site was asked, for a failure's message.
    std::string asked() const {
        std::string out;
        for (const auto& path : site.paths()) out += "asked " + path + "\n";
        return out;
    }
    // A search for `query` arrived (a search cancelled by the next keystroke may arrive without its body).
    bool searched(const std::string& query) const {
        for (const auto& request : site.site.requests()) {
            if (request.path != searchPath) continue;
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            if (body.is_object() && body.value("query", "") == query) return true;
        }
        return false;
    }
};

// Telvane itself on the desktop, with a home folder of its own (or another
// run's), a state folder following one channel of the alerting "Live" group,
// and the stand-in site.
class TelvaneRun : private OwnHome, public DesktopAppRun {
public:
    // `prepare` adds to a new state folder before the program starts.
    TelvaneRun(DesktopSession& desktop, const std::string& siteOrigin, const TelvaneRun* sameHome = nullptr,
               const std::function<void(const fs::path& state)>& prepare = {}, const Variables& variables = {})
        : DesktopAppRun(desktop, prepared(sameHome != nullptr ? sameHome->home() : ownHome.path(), prepare), siteOrigin,
                        withBrowser(variables, sameHome != nullptr ? sameHome->home() : ownHome.path())),
          home_(sameHome != nullptr ? sameHome->home() : ownHome.path()) {}

    const fs::path& home() const { return home_; }
    std::string opened() const { return readFile(home_ / "opened.txt"); }

private:
    static QString browserOf(const fs::path& home) { return QString::fromStdString((home / "browser.sh").string()); }
    static Variables withBrowser(Variables variables, const fs::path& home) {
        variables.emplace_back("BROWSER", browserOf(home));
        return variables;
    }
    static fs::path prepared(const fs::path& home, const std::function<void(const fs::path& state)>& prepare) {
        if (!seedDesktopState(home)) return home;
        if (prepare) prepare(home / "data" / "Telvane");
        // The browser is a script that writes down what it was asked to open.
        const fs::path browser = home / "browser.sh";
        writeFile(browser, "#!/bin/sh\necho \"$1\" >> \"" + (home / "opened.txt").string() + "\"\n");
        fs::permissions(browser, fs::perms::owner_all);
        writeFile(home / "data" / "applications" / "test-browser.desktop",
                  "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + browser.string() + " %u\n");
        writeFile(home / "config" / "mimeapps.list",
                  "[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n"
                  "x-scheme-handler/http=test-browser.desktop\n");
        return home;
    }

    fs::path home_;
};

// The program's windows, for a failure's message.
inline std::string windowsOf(const DesktopSession& desktop) {
    std::string out;
    for (const DesktopSession::Window& w : desktop.windows("Telvane")) {
        out += "window " + std::to_string(w.id) + (w.viewable ? " shown " : " hidden ") + std::to_string(w.frame.x()) +
               "," + std::to_string(w.frame.y()) + " " + std::to_string(w.frame.width()) + "x" +
               std::to_string(w.frame.height()) + "\n";
    }
    return out;
}

// The last run's record of one player window, on the channel's live stream.
inline void recordOpenPlayer(const fs::path& state) {
    const OpenPipSnapshot open{Date::now(), {{"standinlive", liveVideo}}};
    ASSERT_TRUE(OpenPipStore(state / OpenPipStore::filename).save(open));
}

inline std::optional<DesktopSession::Window> playerOn(const DesktopSession& desktop) {
    return desktop.viewable("Telvane player", [](const DesktopSession::Window& w) { return w.frame.width() > 100; });
}

// A toast card's window: the program's name, the card's fixed size.
inline std::optional<DesktopSession::Window> toastOn(const DesktopSession& desktop) {
    return desktop.viewable("Telvane",
                            [](const DesktopSession::Window& w) { return w.frame.size() == QSize(428, 168); });
}

// A window once it has come to rest: the same frame on several reads in a row.
inline std::optional<DesktopSession::Window> settled(
    const std::function<std::optional<DesktopSession::Window>()>& find) {
    std::optional<DesktopSession::Window> last;
    int same = 0;
    eventually([&] {
        const auto now = find();
        same = now && last && now->frame == last->frame ? same + 1 : 0;
        last = now;
        return same >= 5;
    });
    return same >= 5 ? last : std::nullopt;
}

// The toast once it has slid in and rests.
inline std::optional<DesktopSession::Window> restingToast(const DesktopSession& desktop) {
    return settled([&] { return toastOn(desktop); });
}

}  // namespace telvane::test
