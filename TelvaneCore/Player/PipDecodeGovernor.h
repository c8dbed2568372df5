#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Player/PipDecode.h"
#include "TelvaneCore/Player/PipDecodeState.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// What the governor reads of its player window and asks of it.
class PipDecodeGovernorHost {
public:
    virtual ~PipDecodeGovernorHost() = default;

    virtual bool decodeAudioOnly() const = 0;
    virtual bool playsSavedCopy() const = 0;
    virtual bool hasPlayerWindow() const = 0;
    // Shown, not minimised and exposed; false without a window.
    virtual bool playerWindowVisible() const = 0;
    virtual PipDecode::Inputs decodeInputs() const = 0;
    virtual void pushQuality(const std::string& level, PipDecode::Reason reason, bool hold) = 0;
    virtual void refreshDecodeNote() = 0;
    // Starts or stops telling `occlusionChanged()` when the window is shown,
    // hidden, minimised or exposed.
    virtual void watchPlayerWindow(bool on) = 0;
};

// One player window's quality cap over time: a decision a little after
// something changed, the drop to the audio-only level when the window has
// been hidden for a while and the machine is short of power or heat
// headroom, the restore when it shows again, and the check that the picture
// left the lowest level afterwards. Decisions the steering does not allow
// are kept as refused and logged once per reason. Without a host every
// operation does nothing.
class PipDecodeGovernor {
public:
    explicit PipDecodeGovernor(PipScheduler& scheduler) : scheduler_(scheduler) {}
    PipDecodeGovernor(const PipDecodeGovernor&) = delete;
    PipDecodeGovernor& operator=(const PipDecodeGovernor&) = delete;

    void attach(PipDecodeGovernorHost* host) { host_ = host; }

    PipDecodeState decode;

    // A cap decision 0.5 s from now; none for a window playing a saved copy.
    void scheduleQualityCap();
    void evaluateCap(Date now);
    // Starts watching the window's visibility (once).
    void observeOcclusion();
    void occlusionChanged();
    void revealed();
    // Cancels the relax and the floor check.
    void cancelRestore();
    // Asks for `level` again, without hold, 5 s from now.
    void scheduleRestoreRelax(std::string level, PipDecode::Reason reason);
    // Stops watching the window and drops a pending hidden check and cap decision.
    void stop();

    bool capPending() const { return qualityCapWork_.pending(); }
    bool hiddenCheckPending() const { return occlusionWork_.pending(); }
    bool relaxPending() const { return restoreRelaxWork_.pending(); }
    bool floorCheckPending() const { return restorePinWork_.pending(); }
    bool observing() const { return observing_; }

private:
    bool quiet() const { return host_ == nullptr || host_->decodeAudioOnly(); }
    void refuse(const std::string& level, PipDecode::Reason reason);
    void dropWhileHidden(const std::string& why);
    void hiddenCheck();
    void floorCheck();

    PipScheduler& scheduler_;
    PipDecodeGovernorHost* host_ = nullptr;
    PipWorkItem qualityCapWork_;
    PipWorkItem restoreRelaxWork_;
    PipWorkItem restorePinWork_;
    PipWorkItem occlusionWork_;
    bool observing_ = false;
    // Never cleared: a run of refusals logs once per change of reason.
    std::optional<PipDecode::Reason> steeringRefused_;
};

}  // namespace telvane
