/*
 * Turns SIGTERM and SIGINT into a call on the GUI thread. The handler writes one byte to a
 * nonblocking pipe, a socket notifier watches the pipe's read end, and drain empties it and raises
 * one request.
 */
#include "TelvaneUI/Shell/SignalSources.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <QSocketNotifier>

namespace telvane {

namespace {

int pipeEnds[2] = {-1, -1};

extern "C" void onSignal(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    // Nothing else is safe here; a full pipe already carries a request.
    [[maybe_unused]] const auto written = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

SignalSources& SignalSources::install(std::function<void()> onTerminate) {
    static SignalSources* sources = new SignalSources;
    sources->onTerminate_ = std::move(onTerminate);
    return *sources;
}

SignalSources::SignalSources() {
    // If the pipe cannot be made, no handler is installed and both signals keep whatever action
    // they had.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalSources::drain);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void SignalSources::drain() {
    char bytes[64];
    // Signals that arrive before the notifier fires leave several bytes; all of them are read here
    // and give one request.
    while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
    }
    emit terminateRequested();
    if (onTerminate_) onTerminate_();
}

}  // namespace telvane
