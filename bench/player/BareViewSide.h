#pragma once

// The baseline: a bare QWebEngineView in the program's profile (WebProfile)
// loading the same page, with nothing of ours in it but a flag the page sets
// on its media element's first frame, read back by polling.

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "PlayerSide.h"

class QWebEngineView;

namespace telvane::bench {

class BareViewSide : public PlayerSide {
    Q_OBJECT

public:
    explicit BareViewSide(QUrl origin, QObject* parent = nullptr);
    ~BareViewSide() override;

    void openPlayer(const QString& videoId) override;
    void closeAll() override;

private:
    void poll(QPointer<QWebEngineView> view, const QString& videoId);

    QUrl origin_;
    QList<QPointer<QWebEngineView>> views_;
};

}  // namespace telvane::bench
