#pragma once

#include <functional>

#include <QDBusConnection>
#include <QObject>

namespace telvane {

// One running copy per session: the first claims the application's name on
// the session bus; a copy started later asks it to come forward and ends.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.telvane.Telvane")

public:
    static constexpr const char* objectPath = "/app/telvane/Telvane";

    // True when this copy may run (it holds the name, or there is no bus to
    // ask); false when another copy runs and was asked to come forward.
    static bool claim(QDBusConnection bus, std::function<void()> onReopen, QObject* parent);

public slots:
    // Another copy was started: the running one comes forward.
    Q_SCRIPTABLE void Reopen();

private:
    SingleInstance(std::function<void()> onReopen, QObject* parent);

    std::function<void()> onReopen_;
};

}  // namespace telvane
