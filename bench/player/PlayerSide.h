#pragma once

// What the benchmark asks of a side: open a player on a video, tell its first
// frame and its reveal, close every player it opened. The program's side is
// its player layer (TelvaneUI/Player) behind these three calls.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

namespace telvane::bench {

// The stand-in watch page of a video on the loopback site.
inline QUrl watchPage(QUrl origin, const QString& videoId) {
    origin.setPath(QStringLiteral("/watch"));
    origin.setQuery(QUrlQuery{{QStringLiteral("v"), videoId}});
    return origin;
}

class PlayerSide : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens a player on the watch page of `videoId`.
    virtual void openPlayer(const QString& videoId) = 0;
    // Closes every player: views deleted, the shared profile kept.
    virtual void closeAll() = 0;
    // After closeAll: returns once the side has handed back what it freed
    // (the program does so again a few seconds after its last window went);
    // false when it did not within its time.
    virtual bool awaitMemoryGivenBack() { return true; }

signals:
    // The first frame of the player's video is on screen.
    void firstFrame(const QString& videoId);
    // The player shows it (a bare view shows whatever it draws from the start).
    void revealed(const QString& videoId);
};

}  // namespace telvane::bench
