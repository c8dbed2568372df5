#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Player/OpenPipSnapshot.h"
#include "TelvaneCore/Player/PipAutoClose.h"
#include "TelvaneCore/Player/PipClose.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/ShowsQueue.h"

namespace telvane {

// The player controller's books: the open windows by the video each plays,
// the channel handle each was opened for, and the auto-close strikes. The
// windows themselves are the application's; here each is a number it gives.
class PlayerSessions {
public:
    using Id = std::uint64_t;

    // The setting that lets a window close when its broadcast ends.
    bool closesWhenStreamEnds = false;
    PipAutoClose::Strikes closeStrikes;

    // Open windows by video id, in the order of the ids.
    const std::map<std::string, Id>& sessions() const { return sessions_; }
    int count() const { return static_cast<int>(sessions_.size()); }
    [[nodiscard]] std::optional<Id> find(const std::string& videoId) const;
    // The canonical handle (without "@", not lower-cased) the window plays for.
    [[nodiscard]] std::optional<std::string> handle(const std::string& videoId) const;

    // A new window, before it starts; replaces an entry of the same id.
    void add(Id session, const std::string& videoId, std::string handle);

    // A window's close came back: its entries and its strikes go. A close
    // reported twice removes what is left.
    void closed(const std::string& videoId);

    struct Switch {
        enum class Kind {
            ignored,     // the old id is not open
            rekeyed,     // filed under the new id
            alreadyOpen  // another window shows it: give the switching one its old id back, close it
                         // (animated, `alreadyOpen`) and bring `other` forward
        };
        Kind kind = Kind::ignored;
        std::optional<Id> other;
        bool operator==(const Switch&) const = default;
    };
    // A window switched from one video to another; `statusHandle` is the
    // canonical handle of the row it shows now, if it has one.
    Switch changedVideo(const std::string& from, const std::string& to,
                        const std::optional<std::string>& statusHandle);

    // The quit: every window in map order; the books are left empty.
    std::vector<Id> takeAllAtQuit();

    // What "openpips.json" receives: one record per window with a handle, by
    // video id; nothing when there is none and the file is to go.
    [[nodiscard]] std::optional<OpenPipSnapshot> openRecord(Date now) const;
    // Channel key to the video open for it; a later id wins.
    std::map<std::string, std::string> openVideoIdsByChannel() const;

    // What the auto-close pass needs of one window.
    struct Viewing {
        std::optional<ChannelStatus> row;
        bool isLocal = false;
        std::optional<PipAutoClose::Viewer> viewer;
    };
    struct Closing {
        Id session;
        std::string videoId;
        PipClose::Reason reason;
        bool operator==(const Closing&) const = default;
    };
    // After a tick: the windows to close (animated) for the end of their
    // broadcast. With the setting off every strike is forgotten. Every window
    // is judged, whatever closes before it.
    std::vector<Closing> autoClose(const std::map<std::string, Viewing>& windows,
                                   const std::vector<ChannelStatus>& rows, Date now);

    // A window's part of the whole shows queue: its group's entries while it
    // plays shows, else none. The group is its row's, else the one it was
    // opened from.
    static std::vector<ShowsQueue::Entry> queueFor(GroupMode mode, const std::optional<ChannelStatus>& row,
                                                   const std::optional<std::string>& openedGroupId,
                                                   const std::vector<ShowsQueue::Entry>& queue);

private:
    std::map<std::string, Id> sessions_;
    std::map<std::string, std::string> handles_;
};

}  // namespace telvane
