#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Player/PipPrefs.h"
#include "TelvaneCore/Player/PipPrefsDelta.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// How one player window hands its preferences on: the record built from the
// window's values, saved 0.5 s after the last change (or at once on a flush),
// and only the fields that changed since the last hand-on passed to the
// controller. The session owns it; the controller writes the file.
class PipPrefsSaver {
public:
    // What a window remembers, as the session holds it.
    struct Window {
        int volume = PipPrefs::maxVolume;
        bool pinned = false;
        // The window's frame; none before it is built.
        std::optional<PipRect> frame;
        // The frame it had before it filled the screen, while it does.
        std::optional<PipRect> restoreFrame;
        bool chatOpen = false;
        std::optional<double> chatWidth;
        std::optional<double> playbackRate;
        std::optional<std::string> quality;
        std::optional<bool> qualityChosen;
        bool audioOnly = false;
        std::optional<std::string> resumeVideoId;
        std::optional<double> resumeSeconds;
    };

    // A pinned window or one without a frame remembers none; one filling
    // the screen remembers the frame it had before.
    static PipPrefs record(const Window& window);

    PipPrefsSaver(PipScheduler& scheduler, std::function<Window()> window)
        : scheduler_(scheduler), window_(std::move(window)) {}

    // Told each non-empty delta.
    std::function<void(const PipPrefsDelta&)> onPrefsChanged;

    // Replaces any pending save with one 0.5 s from now.
    void schedule();
    // Builds the record and hands on what changed; the record is kept as the
    // last handed on even when nothing changed.
    void snapshot();
    // Saves now; a pending save is dropped.
    void flush();

    bool pending() const { return work_.pending(); }
    const std::optional<PipPrefs>& lastSubmitted() const { return lastSubmitted_; }

private:
    PipScheduler& scheduler_;
    std::function<Window()> window_;
    PipWorkItem work_;
    std::optional<PipPrefs> lastSubmitted_;
};

}  // namespace telvane
