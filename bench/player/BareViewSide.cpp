/*
 * Opens bare web views on the watch page in the shared profile, muted and allowed to play without
 * a gesture, each carrying an injected script that sets a window flag on its media element's first
 * frame. After each load starts, single-shot timers ask the page for that flag until it reads
 * true, then emit firstFrame and revealed together. Views are held as guarded pointers, so
 * closeAll and the destructor delete them and any pending poll on a deleted view stops.
 */
#include "BareViewSide.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "TelvaneUI/Web/Engine/WebProfile.h"

namespace telvane::bench {

namespace {

// The media element's first frame, told as the player's page tells it: the
// engine's frame callback, or the clock moving on where it draws nothing.
constexpr const char* firstFrameFlag = R"JS(
(function () {
  const mark = () => { window.__benchFirstFrame = true; };
  document.addEventListener('playing', (e) => {
    if (typeof e.target.requestVideoFrameCallback === 'function') e.target.requestVideoFrameCallback(mark);
  }, true);
  document.addEventListener('timeupdate', (e) => { if (e.target.currentTime > 0 && !e.target.paused) mark(); }, true);
})();
)JS";

// Often enough that the first frame is read within a few milliseconds.
constexpr int pollMilliseconds = 5;

}  // namespace

BareViewSide::BareViewSide(QUrl origin, QObject* parent) : PlayerSide(parent), origin_(std::move(origin)) {}

BareViewSide::~BareViewSide() { closeAll(); }

void BareViewSide::openPlayer(const QString& videoId) {
    auto* view = new QWebEngineView;
    auto* page = new QWebEnginePage(WebProfile::shared().profile(), view);
    // Without this the page could not start the media itself, so the flag would never be set.
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page->setAudioMuted(true);
    QWebEngineScript flag;
    flag.setName(QStringLiteral("bench-first-frame"));
    flag.setSourceCode(QString::fromLatin1(firstFrameFlag));
    // Injected at document creation so the listeners exist before any media event; they listen in
    // the capture phase because media events do not bubble.
    flag.setInjectionPoint(QWebEngineScript::DocumentCreation);
    flag.setWorldId(QWebEngineScript::MainWorld);
    flag.setRunsOnSubFrames(false);
    page->scripts().insert(flag);
    view->setPage(page);
    view->resize(640, 360);
    view->show();
    views_.append(view);

    view->load(watchPage(origin_, videoId));
    poll(view, videoId);
}

void BareViewSide::poll(QPointer<QWebEngineView> view, const QString& videoId) {
    // The timer's context is this side, so no poll fires after it is destroyed.
    QTimer::singleShot(pollMilliseconds, this, [this, view, videoId] {
        if (!view) return;
        view->page()->runJavaScript(QStringLiteral("window.__benchFirstFrame === true"),
                                    [this, view, videoId](const QVariant& seen) {
                                        if (!view) return;
                                        if (!seen.toBool()) {
                                            // A false read re-arms another 5 ms poll with no count
                                            // limit here.
                                            poll(view, videoId);
                                            return;
                                        }
                                        // Nothing hides the bare view, so its reveal is the first
                                        // frame.
                                        emit firstFrame(videoId);
                                        emit revealed(videoId);
                                    });
    });
}

void BareViewSide::closeAll() {
    // A view already deleted reads as null, and deleting null does nothing.
    for (const QPointer<QWebEngineView>& view : std::as_const(views_)) delete view.data();
    views_.clear();
}

}  // namespace telvane::bench
