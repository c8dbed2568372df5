#pragma once

namespace telvane {

// The web channel's own warnings (a message it cannot read, a call it
// cannot make) quote what the page sent, whole. They go to the log through
// one budget instead, cut to a line each, and what it drops is counted after
// a quiet spell at the latest; every other message of Qt's goes on as before.
class WebChannelLog {
public:
    // Installs the filter over Qt's message handler, once a process.
    static void install();
    // Warnings from other threads waiting for the application's thread; never past `maxQueued` + 1.
    static int queued();
    static constexpr int maxQueued = 64;
};

}  // namespace telvane
