#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Player/PipAudience.h"
#include "TelvaneCore/Player/PipLikeControl.h"
#include "TelvaneCore/Player/PipLiveEdge.h"
#include "TelvaneCore/Player/PipLocalPlayback.h"
#include "TelvaneCore/Player/PlaybackFailure.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The state of one player window that its bar, its failure card and the chat
// drawer read. Every assignment to a published field is announced first, so
// its views redraw; the plain fields change silently.
class PlayerState {
public:
    enum class Field {
        status,
        local,
        failure,
        pinned,
        chatOpen,
        chatDrawerOut,
        commentsOpen,
        showsStats,
        audioOnly,
        like,
        streamPickerOpen,
        offersStreamPicker,
        offersSeen,
        broadcastEnded,
        audience,
    };

    // Told before a published field is assigned.
    std::function<void(Field)> willChange;

    const std::optional<ChannelStatus>& status() const { return status_; }
    const std::optional<PipLocalPlayback>& local() const { return local_; }
    const std::optional<PlaybackFailure>& failure() const { return failure_; }
    bool pinned() const { return pinned_; }
    bool chatOpen() const { return chatOpen_; }
    bool chatDrawerOut() const { return chatDrawerOut_; }
    bool commentsOpen() const { return commentsOpen_; }
    bool showsStats() const { return showsStats_; }
    bool audioOnly() const { return audioOnly_; }
    const PipLikeControl& like() const { return like_; }
    bool streamPickerOpen() const { return streamPickerOpen_; }
    bool offersStreamPicker() const { return offersStreamPicker_; }
    bool offersSeen() const { return offersSeen_; }
    bool broadcastEnded() const { return broadcastEnded_; }
    const PipAudience& audience() const { return audience_; }

    void setStatus(std::optional<ChannelStatus> value) { assign(Field::status, status_, std::move(value)); }
    void setLocal(std::optional<PipLocalPlayback> value) { assign(Field::local, local_, std::move(value)); }
    void setFailure(std::optional<PlaybackFailure> value) { assign(Field::failure, failure_, value); }
    void setPinned(bool value) { assign(Field::pinned, pinned_, value); }
    void setChatOpen(bool value) { assign(Field::chatOpen, chatOpen_, value); }
    void setChatDrawerOut(bool value) { assign(Field::chatDrawerOut, chatDrawerOut_, value); }
    void setCommentsOpen(bool value) { assign(Field::commentsOpen, commentsOpen_, value); }
    void setShowsStats(bool value) { assign(Field::showsStats, showsStats_, value); }
    void setAudioOnly(bool value) { assign(Field::audioOnly, audioOnly_, value); }
    void setLike(PipLikeControl value) { assign(Field::like, like_, value); }
    void setStreamPickerOpen(bool value) { assign(Field::streamPickerOpen, streamPickerOpen_, value); }
    void setOffersStreamPicker(bool value) { assign(Field::offersStreamPicker, offersStreamPicker_, value); }
    void setOffersSeen(bool value) { assign(Field::offersSeen, offersSeen_, value); }
    void setBroadcastEnded(bool value) { assign(Field::broadcastEnded, broadcastEnded_, value); }
    void setAudience(PipAudience value) { assign(Field::audience, audience_, std::move(value)); }

    // The window shows the comments instead of the live chat: an upload row,
    // or a broadcast that ended.
    bool commentsMode() const;
    // The comments in comments mode, else the chat; writing never touches the other.
    bool sideColumnOpen() const { return commentsMode() ? commentsOpen_ : chatOpen_; }
    void setSideColumnOpen(bool open);
    // The broadcast ended: a window whose live chat was open shows the
    // comments in its place. `chatOpen` stays as it was.
    void endBroadcast();

    // What the covers show of the status row: the stream-swap cover's title
    // (the snapshot's title, else the channel's name; empty without a row),
    // the still under it (the snapshot's thumbnail when it is an https
    // address on the site's hosts) and the audio-only cover's text.
    std::string swapTitle() const;
    std::optional<std::string> placeholderStillURL() const;
    std::string channelName() const;

    // Plain fields: the saved-copy resolver the application supplies, the
    // live-edge follower and the reconnect handling's working state.
    std::function<std::optional<PipLocalPlayback>(const LiveSnapshot&)> resolveLocalPlayback;
    PipLiveEdge liveEdge;
    bool stalled = false;
    std::optional<bool> pathOnline;
    std::optional<Date> stallStarted;
    int reconnectReloads = 0;

private:
    template <class T, class U>
    void assign(Field field, T& slot, U&& value) {
        if (willChange) willChange(field);
        slot = std::forward<U>(value);
    }

    std::optional<ChannelStatus> status_;
    std::optional<PipLocalPlayback> local_;
    std::optional<PlaybackFailure> failure_;
    bool pinned_ = false;
    bool chatOpen_ = false;
    bool chatDrawerOut_ = false;
    bool commentsOpen_ = false;
    bool showsStats_ = false;
    bool audioOnly_ = false;
    PipLikeControl like_;
    bool streamPickerOpen_ = false;
    bool offersStreamPicker_ = false;
    bool offersSeen_ = false;
    bool broadcastEnded_ = false;
    PipAudience audience_;
};

template <>
struct EnumText<PlayerState::Field> {
    using F = PlayerState::Field;
    static constexpr std::array<std::pair<F, std::string_view>, 15> names{{
        {F::status, "status"},
        {F::local, "local"},
        {F::failure, "failure"},
        {F::pinned, "pinned"},
        {F::chatOpen, "chatOpen"},
        {F::chatDrawerOut, "chatDrawerOut"},
        {F::commentsOpen, "commentsOpen"},
        {F::showsStats, "showsStats"},
        {F::audioOnly, "audioOnly"},
        {F::like, "like"},
        {F::streamPickerOpen, "streamPickerOpen"},
        {F::offersStreamPicker, "offersStreamPicker"},
        {F::offersSeen, "offersSeen"},
        {F::broadcastEnded, "broadcastEnded"},
        {F::audience, "audience"},
    }};
};

}  // namespace telvane
