/*
 * Opens each player as a bare engine web view, muted and allowed to play without a gesture, with
 * the page's boot script injected at document start and the player script at document end, then
 * loads the video's watch page. Page messages drive the two signals: the first played report emits
 * firstFrame and arms a settle timer, and either that timer or a later settled report emits
 * revealed. closeAll deletes every view opened, and the destructor calls it.
 */
#include "StandInPlayerSide.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>

#include <memory>

#include "TelvaneCore/Player/DecodePolicy.h"
#include "TelvaneCore/Player/PipOpenTrace.h"
#include "TelvaneCore/Player/PlayerPageMessages.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneUI/Web/EngineWebView.h"

namespace telvane::bench {

StandInPlayerSide::StandInPlayerSide(QUrl origin, PlayerPageScript::Scripts& scripts, QObject* parent)
    : PlayerSide(parent), origin_(std::move(origin)), scripts_(scripts) {}

StandInPlayerSide::~StandInPlayerSide() { closeAll(); }

void StandInPlayerSide::openPlayer(const QString& videoId) {
    auto* view = new EngineWebView(this);
    views_.append(view);
    view->setMediaPlaysWithoutGesture(true);
    view->page()->setAudioMuted(true);
    // No hardware decoder answers here, so "hardware decode only" rejects nothing.
    view->addUserScript({QString::fromStdString(scripts_.playerPageBootScript(
                             DecodePolicy::codecRejects(false, false, false), DecodePolicy::rejectPatterns(false),
                             false)),
                         WebScriptTime::documentStart});
    view->addUserScript({QString::fromStdString(scripts_.playerPageScript()), WebScriptTime::documentEnd});

    struct Stages {
        bool framed = false;
        bool revealed = false;
    };
    // Shared by the message handler and the timer's copy of reveal, so both see the same flags for
    // this one view.
    auto stages = std::make_shared<Stages>();
    // Guarded so the settled report and the settle timer together emit revealed at most once per
    // view.
    const auto reveal = [this, stages, videoId] {
        if (stages->revealed) return;
        stages->revealed = true;
        emit revealed(videoId);
    };
    view->addMessageHandler(QString::fromLatin1(PlayerPageScript::messageHandlerName.data(),
                                                static_cast<qsizetype>(PlayerPageScript::messageHandlerName.size())),
                            [this, view, stages, videoId, reveal](const WebMessage& message) {
                                if (YouTubeURL::playedReport(message.body) == true && !stages->framed) {
                                    stages->framed = true;
                                    emit firstFrame(videoId);
                                    // Parented to the view, so a view deleted by closeAll before
                                    // the timer fires never reveals.
                                    QTimer::singleShot(static_cast<int>(PipOpen::settleSeconds * 1000), view,
                                                       reveal);
                                }
                                if (YouTubeURL::settledReport(message.body) == true && stages->framed) reveal();
                            });

    QWidget* widget = view->widget();
    widget->resize(640, 360);
    widget->show();
    view->load(watchPage(origin_, videoId));
}

void StandInPlayerSide::closeAll() {
    qDeleteAll(views_);
    views_.clear();
}

}  // namespace telvane::bench
