// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Web/Engine/WebChannelLog.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/Engine/QuietLogBudget.h"

namespace telvane {

namespace {

// How the channel's warnings begin (QtWebChannel's publisher).
constexpr std::array<const char*, 13> channelWarnings{
    "JSON message object is missing the",
    "Unknown object encountered",
    "Refusing to handle message of unknown transport",
    "Could not convert argument",
    "Cannot set unknown property",
    "Could not write value",
    "Cannot invoke",
    "Cannot not convert",
    "Invalid property info encountered",
    "Cannot find signal with index",
    "QWebChannel is not connected to any transports",
    "Cannot connect to transport",
    "Cannot disconnect from transport",
};

bool fromChannel(const QString& message) {
    for (const char* start : channelWarnings) {
        if (message.startsWith(QLatin1String(start))) return true;
    }
    return false;
}

struct Filter {
    // Made on the application's thread at the first warning; used there only.
    std::unique_ptr<QuietLogBudget> budget;
    QtMessageHandler previous = nullptr;
    // Warnings from other threads posted to the application's thread and not
    // yet taken, and those past the bound, only counted: a flood from another
    // thread queues no more than the bound, one call more for the count.
    std::atomic<int> queued{0};
    std::atomic<std::int64_t> uncounted{0};
};

Filter& filter() {
    static Filter* shared = new Filter;  // lives as long as Qt may log
    return *shared;
}

// On the application's thread only.
QuietLogBudget& budget() {
    Filter& f = filter();
    if (!f.budget) {
        f.budget = std::make_unique<QuietLogBudget>(
            [](const std::string& line) { TelLog::network().notice("web: the engine's channel: {}", line); },
            QCoreApplication::instance());
    }
    return *f.budget;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Filter& f = filter();
    if (fromChannel(message)) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        // Read no further than the budget cuts.
        const QString read = message.left(static_cast<qsizetype>(LogBudget::Limits{}.maxChars) * 2);
        if (QThread::currentThread() == app->thread()) {
            budget().offer(toStdString(read));
            return;
        }
        if (f.queued.fetch_add(1) < WebChannelLog::maxQueued) {
            QMetaObject::invokeMethod(
                app,
                [read] {
                    filter().queued.fetch_sub(1);
                    budget().offer(toStdString(read));
                },
                Qt::QueuedConnection);
            return;
        }
        f.queued.fetch_sub(1);
        // The first past the bound posts the count; later ones add to it until it is taken.
        if (f.uncounted.fetch_add(1) == 0) {
            QMetaObject::invokeMethod(
                app, [] { budget().countDropped(filter().uncounted.exchange(0)); }, Qt::QueuedConnection);
        }
        return;
    }
    if (f.previous) {
        f.previous(type, context, message);
        return;
    }
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
}

}  // namespace

int WebChannelLog::queued() { return filter().queued.load(); }

void WebChannelLog::install() {
    static std::once_flag once;
    std::call_once(once, [] { filter().previous = qInstallMessageHandler(handle); });
}

}  // namespace telvane
