#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace telvane {

// SIGTERM and SIGINT as requests to quit in order: the signals themselves
// are ignored, and each arrival is handed to the GUI thread through a pipe.
// One per process; it stays for the life of the process.
class SignalSources : public QObject {
    Q_OBJECT

public:
    // Installs once; later calls only replace the request handler.
    static SignalSources& install(std::function<void()> onTerminate);

signals:
    void terminateRequested();

private:
    SignalSources();
    void drain();

    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onTerminate_;
};

}  // namespace telvane
