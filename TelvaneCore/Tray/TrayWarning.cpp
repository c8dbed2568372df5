/*
 * Chooses the single warning the tray panel shows and renders its line text and tooltip. current()
 * ranks the cases: a kept state file first, then offline, then a blocked player. text() and help()
 * switch on the kind and use editsOf to say whether channel or group edits are refused.
 */
#include "TelvaneCore/Tray/TrayWarning.h"

namespace telvane {

namespace {

constexpr const char* rosterFile = "channels.json";

// What the file holds, as the warning names its edits.
std::string editsOf(const std::string& file) { return file == rosterFile ? "channel" : "group"; }

}  // namespace

std::optional<TrayWarning> TrayWarning::current(bool online, std::optional<PlaybackFailure> failure,
                                                const std::set<std::string>& keptFiles) {
    // Of several kept files the roster is named; otherwise the set's first name in sorted order,
    // so {"groups.json"} names groups.json.
    if (!keptFiles.empty()) return keptFile(keptFiles.contains(rosterFile) ? rosterFile : *keptFiles.begin());
    if (!online) return offline();
    // An absent failure compares unequal to blocked, so an online player with no failure gets no
    // warning.
    if (failure == PlaybackFailure::blocked) return blocked("YouTube is blocking this VPN \u2014 try another location");
    return std::nullopt;
}

std::string TrayWarning::text() const {
    switch (kind) {
        case Kind::blocked: return blockedText;
        case Kind::offline: return "Offline";
        case Kind::keptFile: return file + " can\u2019t be read \u2014 " + editsOf(file) + " edits are off";
    }
    return {};
}

std::string TrayWarning::help() const {
    switch (kind) {
        case Kind::offline: return "Offline";
        case Kind::blocked:
            return "The player could not get through on this connection. A different VPN location usually fixes it.";
        case Kind::keptFile:
            return "Telvane left " + file + " in its state folder as it was, and kept a copy of it beside it. " +
                   "Nothing is written over it, so " + editsOf(file) +
                   " edits are refused until the file is mended or removed.";
    }
    return {};
}

}  // namespace telvane
