#pragma once

#include <functional>

#include <QObject>

namespace telvane {

// The desktop session's requests, taken into the program's own ways: the
// session manager's save request (a checkpoint, or the first step of a
// logout) writes what is pending and the program goes on; its "die", which
// Qt delivers as a quit event that would close every window and end the
// event loop, becomes a request to quit in order. One per process, on the
// application object; it stays for the life of the process.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    // Installs once; later calls only replace the handlers.
    static SessionEnd& install(std::function<void()> onSave, std::function<void()> onEnd);
    // The program's own end has come to Qt's quit, which takes the same way
    // as the session's die: from now on a quit event passes.
    static void programEnds();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SessionEnd();
    void saveRequested();

    std::function<void()> onSave_;
    std::function<void()> onEnd_;
    bool saving_ = false;
};

}  // namespace telvane
