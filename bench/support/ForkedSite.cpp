/*
 * Forks a child that serves a loopback site and writes its port back through one pipe, then blocks
 * on a second pipe until the parent closes its end; the child then stops the site, runs the
 * finished hook and exits. The parent's constructor waits for the port, and its destructor closes
 * the lifeline and reaps the child.
 */
#include "ForkedSite.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "LoopbackSite.h"

namespace telvane::bench {

namespace {

[[noreturn]] void serveSite(const ForkedSite::Hook& setup, const ForkedSite::Hook& finished, int portOut,
                            int lifeline) {
    test::LoopbackSite site;
    setup(site);
    site.start();
    const int port = site.port();
    if (::write(portOut, &port, sizeof port) != static_cast<ssize_t>(sizeof port)) std::_Exit(1);
    ::close(portOut);
    // The parent never writes, so read returns 0 once its end closes, which also happens when the
    // parent process dies.
    for (char byte = 0;;) {
        const auto n = ::read(lifeline, &byte, 1);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        break;
    }
    site.stop();
    if (finished) finished(site);
    std::_Exit(0);
}

}  // namespace

ForkedSite::ForkedSite(const Hook& setup, const Hook& finished) {
    int port[2];
    int life[2];
    if (::pipe2(port, O_CLOEXEC) != 0 || ::pipe2(life, O_CLOEXEC) != 0) std::abort();
    // Flushed first so stdio buffers copied into the child are not written twice.
    std::fflush(nullptr);
    child_ = ::fork();
    if (child_ < 0) std::abort();
    if (child_ == 0) {
        ::close(port[0]);
        ::close(life[1]);
        serveSite(setup, finished, port[1], life[0]);
    }
    ::close(port[1]);
    ::close(life[0]);
    lifeline_ = life[1];
    ssize_t got = 0;
    do {
        got = ::read(port[0], &port_, sizeof port_);
    } while (got < 0 && errno == EINTR);
    ::close(port[0]);
    if (got != static_cast<ssize_t>(sizeof port_) || port_ <= 0) std::abort();
}

ForkedSite::~ForkedSite() {
    ::close(lifeline_);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace telvane::bench
