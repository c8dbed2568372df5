#pragma once

// STAND-IN for the program's player layer until it lands: the web layer's
// EngineWebView with the real page scripts put in as the player puts them
// (boot script at document start, the joined parts at document end, posts
// to "telEmbed"). First frame is the page's "playback:played:1", reveal its
// "playback:settled:1" or, failing that, the settle backstop after the first
// frame. No window, chrome or overlays of the real player.

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

#include "PlayerSide.h"

namespace telvane {
class EngineWebView;
namespace PlayerPageScript {
class Scripts;
}
}  // namespace telvane

namespace telvane::bench {

class StandInPlayerSide : public PlayerSide {
    Q_OBJECT

public:
    StandInPlayerSide(QUrl origin, PlayerPageScript::Scripts& scripts, QObject* parent = nullptr);
    ~StandInPlayerSide() override;

    void openPlayer(const QString& videoId) override;
    void closeAll() override;

private:
    QUrl origin_;
    PlayerPageScript::Scripts& scripts_;
    QList<EngineWebView*> views_;
};

}  // namespace telvane::bench
