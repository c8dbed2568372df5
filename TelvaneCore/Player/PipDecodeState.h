#pragma once

#include <functional>
#include <optional>
#include <string>

#include "TelvaneCore/Player/DecodeSignals.h"
#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneCore/Player/PipDecode+Governor.h"
#include "TelvaneCore/Player/PipDecode.h"
#include "TelvaneCore/Player/PipReportHandlers.h"
#include "TelvaneCore/Player/PlayerPageMessages.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What one player window knows about decoding and picture quality: what it
// last asked the page for, what the page plays, what the user picked, the
// codec fallbacks in force, whether it was dropped while hidden, and the last
// decision with its reason. The rules that change it live here; the window
// only carries out the page calls they hand back.
struct PipDecodeState {
    // What the window tells a quality decision about itself.
    struct Window {
        bool audioOnly = false;
        std::optional<std::string> quality;  // the remembered level
        std::optional<bool> qualityChosen;   // whether the user chose it
        double pixelSpan = 0;
        std::optional<std::string> recoveryCeiling;
        std::optional<double> playbackRate;
    };

    // The quality at ready's page call, and the level a restore relaxes toward afterwards.
    struct AtReady {
        std::optional<PipPageCall> call;
        std::optional<std::string> relaxTo;
    };

    std::optional<std::string> applied;
    std::optional<std::string> playing;
    std::optional<std::string> userPick;
    bool pickIsFresh = false;
    bool forcedH264 = false;
    bool rejectsWaived = false;
    bool settled = false;
    std::optional<std::string> qualityBeforeDrop;
    bool restorePending = false;
    bool buriedLowPower = false;
    bool buriedDropped = false;
    // Used by one cap decision only.
    std::optional<PipDecode::DroppedWindow> lastDropped;
    std::optional<YouTubeURL::CodecReport> softwareRefused;
    int openWindows = 1;
    PipDecode::Governor governor;
    PipDecode::Steering steering = PipDecode::steering;
    std::optional<PipDecodeNote> note;
    std::optional<Date> loadedAt;
    // Stand in for the machine's signals when set (tests).
    std::function<ThermalState()> thermalProvider;
    std::function<bool()> lowPowerProvider;
    std::function<bool()> onBatteryProvider;

    // The longer side times the scale, never less than the side itself.
    static double pixelSpan(double width, double height, double scale);
    // "null", or the rate within 0.25...2 as the shortest decimal ("1.0", "0.25").
    static std::string rateText(std::optional<double> rate);

    // The level the page plays, else the one asked for.
    const std::optional<std::string>& currentLevel() const { return playing ? playing : applied; }

    PipDecode::Inputs inputs(const Window& window, const DecodeSignals& machine) const;

    // The page call that asks for `level`, lowered under the recovery's
    // ceiling; nothing when that level is applied already or is no quality
    // token. Logs the push and keeps it as the note.
    [[nodiscard]] std::optional<PipPageCall> push(std::string level, PipDecode::Reason reason, bool hold,
                                                  const Window& window);
    std::string qualityForWindow(const Window& window) const;
    // The level of the first played report of a load; nothing after it, and nothing in audio-only mode.
    [[nodiscard]] std::optional<std::string> settle(const Window& window);
    // False in audio-only mode, where a pick is ignored; the window then remembers the level as chosen.
    bool adoptUserPick(const std::string& level, bool audioOnly);
    // `fresh`: the page is ready and the governor starts afresh. Logs the choice.
    AtReady qualityAtReady(bool fresh, const Window& window);

    // A page load begins.
    void loadBegan(Date now, std::optional<bool> qualityChosen);
    // Takes what the page's reports wrote: the level playing, the refusals and a dropped-frame report.
    void takeReports(PipReportState& reports);
    // The statistics' decode line over the process's memory of hardware decode.
    std::optional<std::string> decodeLine(const PipReportHandlers::KnownHardwareDecode& hardware) const;
    // Nothing applied, no reason, no dates, no dropped rung, no span; no dropped report.
    void freshGovernor();
};

}  // namespace telvane
