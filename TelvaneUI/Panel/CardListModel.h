#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QTimer>
#include <QVariantList>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Tray/CardChip.h"
#include "TelvaneCore/Tray/CardDrag.h"
#include "TelvaneCore/Tray/ChannelCardState.h"
#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

class AppModel;

// The cards of one section, one row per channel, keyed by the channel: a
// new menu moves, inserts and removes rows, never resets them, so a card
// keeps its view (and its picked stream) across reorders. Every value a card
// shows comes from ChannelCardState; QML only lays it out. The section's
// card drag lives here too: the cards follow CardDrag's order and offsets.
class CardListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // False while a change must be drawn at once (a settle) or the system
    // asks for reduced motion: offsets then jump instead of springing.
    Q_PROPERTY(bool animates READ animates NOTIFY animatesChanged)
    Q_PROPERTY(QVariantList denseActions READ denseActions CONSTANT)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        HandleRole,
        CompactRole,
        NameRole,
        TitleRole,
        PillKindRole,  // "status", "upload", "history", "lastSeen"
        PillWordRole,
        PillToneRole,  // "live", "accent", "quiet"
        PillPhaseRole,
        BadgeRole,
        ShortsPillRole,
        ShowsPagerRole,
        PositionLabelRole,
        ThumbnailRole,
        FallbackThumbnailRole,
        PlaceholderInitialRole,
        PlaceholderNameRole,
        ShowsMarkSeenRole,
        ShowsRemoveRole,
        ContentOpacityRole,
        CardHeightRole,
        ChipsRole,  // map of chip name to enabled
        LiveRole,
        CachedThumbnailRole,  // the picture the cache holds for the shown video
        OnlineRole,
        AvatarRole,      // the channel's picture file, when there is one
        StatusWordRole,  // the status word as written (the pill shouts it)
        DragOffsetRole,
        IsDraggingRole,
        AnimatesOffsetRole,  // a change of the offset springs (the dragged card follows the pointer)
        ListRole,            // this model, for the card's presses
        // The dense card's.
        DenseStatusTextRole,
        DenseStatusInkRole,  // "live", "accent", "lastSeen"
        ThumbWashedRole,     // a stream last seen live: the picture is washed out
        PagerNameRole,       // the counter pill's accessible name
        // ---- quiet and tidy layouts (CardListModel+Looks.cpp) ----
        QuietLookRole,  // map: the quiet card's status word, count line, counter and inks
        TidyLookRole,   // map: the tidy card's pills and "caught up"
        // ---- end quiet and tidy layouts ----
    };

    // What every card of the section reads besides its row.
    struct Context {
        GroupMode mode = GroupMode::liveStreams;
        Date now;
        const MenuModel* menu = nullptr;
        const WatchHistory* history = nullptr;
        NameStyle nameStyle = NameStyle::asWritten;
        bool trayVisible = false;
        TrayGeometry geometry = TrayGeometry::classic;
        ChannelGroup group;  // the section's: it decides whether cards may be dragged
        bool online = true;
        // The live thumbnails' timeline; none: the panel clock's `now`.
        std::function<Date()> clock;
        std::function<bool()> reduceMotion;
        // Whether the process's thumbnail cache holds a video's picture.
        std::function<bool(const std::string& videoId)> holdsThumbnail;
        // Runs `step` after `seconds` on this thread: the drop's settle; none: a timer.
        std::function<void(double seconds, std::function<void()> step)> after;
    };

    explicit CardListModel(AppModel& model, QObject* parent = nullptr);

    // The dense card's square buttons in order: {chip, symbol, label, help, accent}.
    static QVariantList denseActions();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(items_.size()); }
    bool animates() const { return animates_; }
    const CardDrag& drag() const { return drag_; }

    // The section's rows in display order; kept cards keep their picked stream.
    void setRows(const std::vector<ChannelStatus>& rows, const Context& context);
    // The clock moved: every time-dependent value is announced again.
    void setNow(Date now);

    // A card's state as it draws now.
    [[nodiscard]] std::optional<ChannelCardState> stateAt(int row) const;
    std::vector<std::string> keys() const;

    // A chip pressed on card `row` ("channel", "watch", "pip", "tweet", "seen", "remove").
    Q_INVOKABLE void press(int row, const QString& chip);
    // The pager's arrows.
    Q_INVOKABLE void step(int row, int by);
    // The grip of card `row` moved `translation` points from where it was
    // pressed; the release. The drop's order goes to AppModel::setOrder.
    Q_INVOKABLE void dragChanged(int row, double translation);
    Q_INVOKABLE void dragEnded();
    // The live thumbnails' timeline moved on: each refreshing card asks for
    // a newer still.
    void refreshThumbnails();

    // Opens a page once the panel has gone; the desktop's browser by default.
    std::function<void(const std::string&)> openURL;
    // The channel's picture file by channel id; the application's avatar store by default.
    std::function<std::optional<std::filesystem::path>(const std::string&)> avatarFile;

signals:
    void countChanged();
    void animatesChanged();
    // A card drag began (true) or was cleared (false).
    void dragActiveChanged(bool active);
    // The user asked to remove the channel; the panel confirms first.
    void removeAsked(const QString& handle);

private:
    struct Item {
        std::string key;
        ChannelStatus row;
        std::optional<std::string> pickedId;
        // The live thumbnail's moment: it changes only with the timeline, so
        // the panel clock's ticks do not reload the picture.
        Date thumbAt;
        bool refreshing = false;
    };

    ChannelCardState stateOf(const Item& item) const;
    // ---- quiet and tidy layouts (CardListModel+Looks.cpp) ----
    QVariant lookData(const ChannelCardState& state, int role) const;
    // ---- end quiet and tidy layouts ----
    void refreshStates();
    void carryOut(const CardPress& press);
    // Shows `rows` in their order, moving kept cards.
    void present(const std::vector<ChannelStatus>& rows);
    Date clockNow() const;
    // Redraws the drag's offsets (and, for an instant redraw, the order) after a drag event.
    void publishDrag(ReorderDrag::Redraw redraw, bool wasActive);

    AppModel& model_;
    std::vector<Item> items_;
    // One state per item, worked out once per change rather than per role read.
    std::vector<ChannelCardState> states_;
    Context context_;
    std::vector<ChannelStatus> latestRows_;  // the section's, while a drag shows its own order
    CardDrag drag_;
    bool animates_ = true;
    QTimer thumbTimer_;
};

}  // namespace telvane
