#pragma once

#include <cstdint>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QDBusConnection>
#include <QObject>

namespace telvane {

// Whether a system tray is there to show the status icon, and when one
// comes or goes: on X11 the owner of the tray selection (announced by a
// MANAGER message to the root window, gone with its window), on the session
// bus the StatusNotifierWatcher. Driven by those events alone, no polling;
// after each one Qt's own answer is asked again, once Qt has seen the event
// too (it re-embeds the icon on its own).
class TrayHostWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit TrayHostWatch(QDBusConnection bus, QObject* parent = nullptr);
    ~TrayHostWatch() override;
    TrayHostWatch(const TrayHostWatch&) = delete;
    TrayHostWatch& operator=(const TrayHostWatch&) = delete;

    bool available() const { return available_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void availableChanged(bool available);

private:
    void watchX11();
    // Follows the selection's owner window until it is destroyed.
    void followOwner(std::uint32_t owner);
    void recheckSoon();
    void recheck();

    bool available_ = false;
    bool recheckQueued_ = false;
    void* connection_ = nullptr;  // the application's xcb connection, if any
    std::uint32_t selection_ = 0;
    std::uint32_t manager_ = 0;
    std::uint32_t owner_ = 0;
};

}  // namespace telvane
