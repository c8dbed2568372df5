#pragma once

// Pills made by the plugins' real item builders, a stand-in player window
// for the shelf to hang under, and a wait that ends on an event.

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/ShelfLayout.h"
#include "TelvaneCore/Plugins/PluginSamples.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane::test {

// A chat ticker's line of the test's own: the author in the accent, then the message.
inline PipShelfItem tickerItem(std::string text = std::string(ShelfLayout::Sample::tickerText),
                               ShelfPill::Emphasis emphasis = ShelfPill::Emphasis::normal) {
    return {"chat.ticker",
            PluginID::chat,
            {{std::string(ShelfLayout::Sample::tickerAuthor) + " ", PipShelfItem::Tone::accent},
             {std::move(text), PipShelfItem::Tone::value}},
            std::nullopt,
            emphasis};
}

inline ShelfPill samplePill(ShelfPill::Kind kind, PipShelf::SizeClass size) {
    return *ShelfLayout::samplePill(kind, size, PluginSamples::builders());
}

inline std::vector<ShelfPill> samplePills(PipShelf::SizeClass size) {
    return ShelfLayout::samplePills(size, PluginSamples::builders());
}

// Runs the event loop until `done` holds or `deadlineMs` passes; false on the deadline.
inline bool runUntil(const std::function<bool()>& done, int deadlineMs = 5000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer look;  // animations step on timers: look after each of them
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    deadline.start(deadlineMs);
    look.start(10);
    loop.exec();
    return done();
}

// A player window the shelf hangs under, shown offscreen.
struct StandInPlayer {
    QWidget window;
    StandInPlayer() {
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        window.setGeometry(200, 200, 480, 270);
        window.show();
    }
};

}  // namespace telvane::test
