#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PlaybackFailure.h"
#include "TelvaneCore/Player/PlaybackRecovery.h"
#include "TelvaneCore/Player/PlayerPageLoader.h"

namespace telvane {

// What the media-error recovery asks of its window.
class PipMediaRecoveryHost {
public:
    virtual ~PipMediaRecoveryHost() = default;

    virtual std::string videoId() const = 0;
    // The web view holds the page scripts; without it nothing about scripts happens.
    virtual bool holdsScripts() const = 0;
    // The codecs the standard script set refuses now.
    virtual std::vector<std::string> standardRejects() const = 0;
    // Puts the set in the web view's scripts for the next load.
    virtual void installScriptSet(PlayerPageLoader::ScriptSet set) = 0;
    virtual void refreshDecodeNote() = 0;
    virtual void startSwapCover() = 0;
    // Clears the card, stops the page's audio and loading and loads the video again.
    virtual void reloadPage() = 0;
    virtual void showFailure(PlaybackFailure failure) = 0;
};

// One window's answer to its page's media errors: once, the codec reject list
// comes off for an unsupported source; otherwise the page reloads, forced to
// H.264, after the delays of `PlaybackRecovery`, until it gives up with the
// decoder card. It keeps the window's script set in step through two flags
// of the window's decode state.
class PipMediaRecovery {
public:
    PipMediaRecovery(PipScheduler& scheduler, PipMediaRecoveryHost& host, bool& forcedH264, bool& rejectsWaived)
        : scheduler_(scheduler), host_(host), forcedH264_(forcedH264), rejectsWaived_(rejectsWaived) {}
    PipMediaRecovery(const PipMediaRecovery&) = delete;
    PipMediaRecovery& operator=(const PipMediaRecovery&) = delete;

    // The HTML media error for a source the element cannot play.
    static constexpr std::int64_t unsupportedSource = 4;

    const PlaybackRecovery& recovery() const { return recovery_; }
    bool reloadPending() const { return reload_.pending(); }

    void recoverFromMediaError(std::int64_t code, const std::string& text);
    // The window switches video, the user retries, or the path came back.
    void resetRecovery();
    // The three changes of the script set; the waiver is taken once until a reset.
    bool waiveCodecRejects();
    void forceH264();
    void restoreCodecRejects();
    void reloadForRecovery();
    // At close: a pending reload does nothing any more.
    void cancel() { reload_.cancel(); }

private:
    void installed(PlayerPageLoader::ScriptSet set);

    PipScheduler& scheduler_;
    PipMediaRecoveryHost& host_;
    bool& forcedH264_;
    bool& rejectsWaived_;
    PlaybackRecovery recovery_;
    PipWorkItem reload_;
};

}  // namespace telvane
