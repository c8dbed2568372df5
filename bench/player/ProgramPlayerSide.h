#pragma once

// The program's player layer: its player controller with the engine's web
// views, the windows shown (offscreen here) and a state folder of its own.
// First frame is the session's first played report, reveal the session's
// reveal; closing is the user's close of every window, waited on to its
// tear-down.

#include <QMetaObject>
#include <QString>

#include <map>
#include <memory>
#include <string>

#include "PlayerSide.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TestSupport.h"

namespace telvane {
class PlayerController;
namespace PlayerPageScript {
class Scripts;
}
}  // namespace telvane

namespace telvane::bench {

class ProgramPlayerSide : public PlayerSide {
    Q_OBJECT

public:
    ProgramPlayerSide(SiteOrigins origins, PlayerPageScript::Scripts& scripts, QObject* parent = nullptr);
    ~ProgramPlayerSide() override;

    void openPlayer(const QString& videoId) override;
    void closeAll() override;
    bool awaitMemoryGivenBack() override;
    PlayerController& controller() { return *controller_; }

private:
    void tellFirstFrames();

    test::TempDir stateFolder_;
    std::unique_ptr<PlayerController> controller_;
    // Opened players whose first frame is not told yet.
    std::map<std::string, QString> awaitingFrame_;
    QMetaObject::Connection frameWatch_;
    // How often the controller handed freed memory back, and how often since the last close began.
    int releases_ = 0;
    int releasesAtClose_ = 0;
};

}  // namespace telvane::bench
