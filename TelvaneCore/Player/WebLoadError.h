#pragma once

namespace telvane {

// A failed load of a web view as the web engine reports it: its error domain
// and code. The domains carry the engine's own numbers, so the application
// passes them through unchanged.
struct WebLoadError {
    enum class Domain : int {
        none = 0,
        internal = 1,
        connection = 2,
        certificate = 3,
        http = 4,
        ftp = 5,
        dns = 6,
        httpStatusCode = 7,
    };

    // The engine's code for a load that was stopped, not failed: the user or
    // the page navigated elsewhere, or the navigation was refused or became a download.
    static constexpr int abortedCode = -3;
    // The engine's code for a load that waited too long for an answer.
    static constexpr int timedOutCode = -7;

    Domain domain = Domain::none;
    int code = 0;
    bool stopped = false;  // the engine reported the load as stopped

    bool operator==(const WebLoadError&) const = default;
};

}  // namespace telvane
