#pragma once

// The real web engine with the player page scripts put in as the loader puts
// them (boot script at document creation, the joined parts at document
// ready, main world, main frame), and a test-only stand-in for the message
// shim that records every posted body for the test to read back.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane::test {

// Runs the event loop until the condition holds or the deadline passes.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadline.count()) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The scripts as the program finds them: the bundle beside the built program.
inline PlayerPageScript::Scripts& builtScripts() {
    static PlayerPageScript::Scripts scripts(PlayerPageScript::findBundle(
        PlayerPageScript::bundleCandidates(std::filesystem::path(TELVANE_APP_PATH).parent_path())));
    return scripts;
}

// The codec lists the boot script's prelude carries.
struct PageBoot {
    std::vector<std::string> rejects;
    std::vector<std::string> patterns;
    bool locked = false;
};

// One page script and when it runs.
struct PageScript {
    std::string source;
    QWebEngineScript::InjectionPoint at = QWebEngineScript::DocumentReady;
};

class PageRig {
public:
    explicit PageRig(const PageBoot& boot) : PageRig("telEmbed") {
        auto& scripts = builtScripts();
        add("telvane-boot", scripts.playerPageBootScript(boot.rejects, boot.patterns, boot.locked),
            QWebEngineScript::DocumentCreation);
        add("telvane-page", scripts.playerPageScript(), QWebEngineScript::DocumentReady);
    }
    // Another page's scripts, in order, posting to `handler`.
    PageRig(const std::string& handler, const std::vector<PageScript>& scripts) : PageRig(handler) {
        int n = 0;
        for (const auto& s : scripts) add("telvane-" + std::to_string(n++), s.source, s.at);
    }
    ~PageRig() { page_.reset(); }
    PageRig(const PageRig&) = delete;
    PageRig& operator=(const PageRig&) = delete;

    bool load(const std::string& url) {
        std::optional<bool> finished;
        auto connection = QObject::connect(page_.get(), &QWebEnginePage::loadFinished, [&](bool ok) { finished = ok; });
        page_->load(QUrl(QString::fromStdString(url)));
        waitUntil([&] { return finished.has_value(); }, std::chrono::seconds(20));
        QObject::disconnect(connection);
        return finished.value_or(false);
    }

    // The script's value; an invalid QVariant when it threw or took too long.
    QVariant eval(const std::string& script) {
        std::optional<QVariant> result;
        page_->runJavaScript(QString::fromStdString(script), [&](const QVariant& v) { result = v; });
        waitUntil([&] { return result.has_value(); }, std::chrono::seconds(10));
        return result.value_or(QVariant());
    }

    // Every body posted to "telEmbed" so far, as the application receives it.
    std::vector<Json> posts() {
        const QVariant text = eval("JSON.stringify(window.__telPosts || [])");
        const auto parsed = parseJSON(text.toString().toStdString());
        std::vector<Json> out;
        if (parsed && parsed->is_array()) out.assign(parsed->begin(), parsed->end());
        return out;
    }
    static std::vector<std::string> texts(const std::vector<Json>& bodies) {
        std::vector<std::string> out;
        for (const auto& b : bodies) out.push_back(b.is_string() ? b.get<std::string>() : b.dump());
        return out;
    }

    // Waits for a post (at `from` or later) that the test accepts; its index.
    std::optional<std::size_t> waitForPost(const std::function<bool(const Json&)>& wanted,
                                           std::chrono::milliseconds deadline = std::chrono::seconds(15),
                                           std::size_t from = 0) {
        std::optional<std::size_t> found;
        waitUntil(
            [&] {
                const auto all = posts();
                for (std::size_t i = from; i < all.size(); ++i) {
                    if (wanted(all[i])) {
                        found = i;
                        return true;
                    }
                }
                return false;
            },
            deadline);
        return found;
    }
    std::optional<std::size_t> waitForText(const std::string& text,
                                           std::chrono::milliseconds deadline = std::chrono::seconds(15),
                                           std::size_t from = 0) {
        return waitForPost([&](const Json& b) { return b.is_string() && b.get<std::string>() == text; }, deadline,
                           from);
    }

    QWebEnginePage& page() { return *page_; }

private:
    explicit PageRig(const std::string& handler) : profile_(std::make_unique<QWebEngineProfile>()) {
        page_ = std::make_unique<QWebEnginePage>(profile_.get());
        page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        page_->setAudioMuted(true);
        page_->setVisible(true);
        // Records every body posted to the handler, in place of the web layer's shim.
        add("telvane-test-shim",
            "window.__telPosts = [];"
            "window.webkit = {messageHandlers: {" +
                handler + ": {postMessage: function (b) { window.__telPosts.push(b); }}}};",
            QWebEngineScript::DocumentCreation);
    }

    void add(const std::string& name, const std::string& source, QWebEngineScript::InjectionPoint at) {
        QWebEngineScript script;
        script.setName(QString::fromStdString(name));
        script.setSourceCode(QString::fromStdString(source));
        script.setInjectionPoint(at);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        page_->scripts().insert(script);
    }

    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWebEnginePage> page_;
};

}  // namespace telvane::test
