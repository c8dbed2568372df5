#pragma once

// A loopback site run by a child process forked while the benchmark is still
// one thread, so the site's CPU and memory stay out of the measured
// processes' figures.

#include <sys/types.h>

#include <functional>
#include <string>

namespace telvane::test {
class LoopbackSite;
}

namespace telvane::bench {

class ForkedSite {
public:
    // Runs in the child on the site it serves: `setup` before it starts
    // (handlers and what they keep live as long as the child), `finished`
    // once it has stopped.
    using Hook = std::function<void(test::LoopbackSite&)>;

    // Forks the site and returns once it listens.
    explicit ForkedSite(const Hook& setup, const Hook& finished = {});
    // Closing the pipe ends the child; it is reaped here.
    ~ForkedSite();
    ForkedSite(const ForkedSite&) = delete;
    ForkedSite& operator=(const ForkedSite&) = delete;

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    pid_t child_ = -1;
    int lifeline_ = -1;
    int port_ = 0;
};

}  // namespace telvane::bench
