/*
 * Presents channel cards to QML as a flat list model. setRows() stores the context and the latest
 * rows; the drag helper picks the rows to show; present() turns the change in normalized-handle
 * keys into remove, insert and move steps. After every step it rebuilds states_, one
 * ChannelCardState per item, so data() can read both vectors by row. A timer re-dates the
 * thumbnails of cards that are refreshing. Chip presses, paging and reorder drags come back from
 * QML by row and are checked against the current state. Actions go to the app model's actions,
 * mostly after the tray is dismissed.
 */
#include "TelvaneUI/Panel/CardListModel.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "TelvaneCore/Roster/ChannelAvatars.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/DenseAction.h"
#include "TelvaneCore/Tray/DenseStatus.h"
#include "TelvaneCore/Tray/KeyedListBuilder.h"
#include "TelvaneCore/Tray/TrayViewport.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/ThumbImageProvider.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

QString pillKind(ChannelCardState::Pill::Kind kind) {
    // Values the switch does not name fall through to "status"; toneName and denseInkName do the
    // same with their last names.
    switch (kind) {
        case ChannelCardState::Pill::Kind::historyBadge: return QStringLiteral("history");
        case ChannelCardState::Pill::Kind::uploadBadge: return QStringLiteral("upload");
        case ChannelCardState::Pill::Kind::lastSeen: return QStringLiteral("lastSeen");
        case ChannelCardState::Pill::Kind::status: break;
    }
    return QStringLiteral("status");
}

QString toneName(CardStatusWord::Tone tone) {
    switch (tone) {
        case CardStatusWord::Tone::live: return QStringLiteral("live");
        case CardStatusWord::Tone::accent: return QStringLiteral("accent");
        case CardStatusWord::Tone::quiet: break;
    }
    return QStringLiteral("quiet");
}

QString denseInkName(DenseStatus::Ink ink) {
    switch (ink) {
        case DenseStatus::Ink::live: return QStringLiteral("live");
        case DenseStatus::Ink::accent: return QStringLiteral("accent");
        case DenseStatus::Ink::lastSeen: break;
    }
    return QStringLiteral("lastSeen");
}

// Unknown names give nullopt, and press() then ignores the press.
std::optional<CardChip> chipNamed(const QString& name) {
    static const std::map<QString, CardChip> chips{{"channel", CardChip::channel}, {"watch", CardChip::watch},
                                                   {"pip", CardChip::pip},         {"tweet", CardChip::tweet},
                                                   {"save", CardChip::save},       {"seen", CardChip::seen},
                                                   {"remove", CardChip::remove}};
    const auto it = chips.find(name);
    if (it == chips.end()) return std::nullopt;
    return it->second;
}

// Thumbnails come through the panel's image provider, which caches them
// under the shown video's id.
QString providerURL(const std::optional<std::string>& url, const ChannelCardState& s) {
    if (!url) return {};
    // The source combines the address, the shown video id (empty when there is none) and the
    // refreshing flag. With no address the result is empty.
    return ThumbImageProvider::source({*url, s.shownStream.videoId.value_or(""), s.thumbnailRefreshing});
}

}  // namespace

QVariantList CardListModel::denseActions() {
    // Holds only watch, pip and tweet. Each dense action's face must use one of these chips,
    // because map::at throws std::out_of_range otherwise.
    static const std::map<CardChip, QString> names{
        {CardChip::watch, "watch"}, {CardChip::pip, "pip"}, {CardChip::tweet, "tweet"}};
    QVariantList out;
    for (const DenseAction action : DenseActions::all) {
        const auto face = DenseActions::face(action);
        out.push_back(QVariantMap{{"chip", names.at(face.chip)},
                                  {"symbol", toQString(face.symbol)},
                                  {"label", toQString(face.label)},
                                  {"help", toQString(face.help)},
                                  {"accent", face.accent}});
    }
    return out;
}

CardListModel::CardListModel(AppModel& model, QObject* parent) : QAbstractListModel(parent), model_(model) {
    // Default hooks that tests may replace: openURL goes to the desktop's URL handler, and
    // avatarFile goes to the app's avatar store.
    openURL = [](const std::string& url) { QDesktopServices::openUrl(QUrl(toQString(url))); };
    avatarFile = [](const std::string& channelId) { return ChannelAvatars::app().fileURL(channelId); };
    // The interval converts seconds to milliseconds; for example, 1.5 s would become 1500 ms.
    thumbTimer_.setInterval(static_cast<int>(ChannelCardState::liveThumbnailSeconds * 1000));
    connect(&thumbTimer_, &QTimer::timeout, this, &CardListModel::refreshThumbnails);
}

int CardListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QHash<int, QByteArray> CardListModel::roleNames() const {
    return {{KeyRole, "cardKey"},
            {HandleRole, "handle"},
            {CompactRole, "compact"},
            {NameRole, "name"},
            {TitleRole, "title"},
            {PillKindRole, "pillKind"},
            {PillWordRole, "pillWord"},
            {PillToneRole, "pillTone"},
            {PillPhaseRole, "pillPhase"},
            {BadgeRole, "badge"},
            {ShortsPillRole, "showsShortsPill"},
            {ShowsPagerRole, "showsPager"},
            {PositionLabelRole, "positionLabel"},
            {ThumbnailRole, "thumbnail"},
            {FallbackThumbnailRole, "fallbackThumbnail"},
            {PlaceholderInitialRole, "placeholderInitial"},
            {PlaceholderNameRole, "placeholderName"},
            {ShowsMarkSeenRole, "showsMarkSeen"},
            {ShowsRemoveRole, "showsRemove"},
            {ContentOpacityRole, "contentOpacity"},
            {CardHeightRole, "cardHeight"},
            {ChipsRole, "chips"},
            {LiveRole, "live"},
            {CachedThumbnailRole, "cachedThumbnail"},
            {OnlineRole, "online"},
            {AvatarRole, "avatar"},
            {StatusWordRole, "statusWord"},
            {DragOffsetRole, "dragOffset"},
            {IsDraggingRole, "isDragging"},
            {AnimatesOffsetRole, "animatesOffset"},
            {ListRole, "cards"},
            {DenseStatusTextRole, "denseStatusText"},
            {DenseStatusInkRole, "denseStatusInk"},
            {ThumbWashedRole, "thumbWashed"},
            {PagerNameRole, "pagerName"},
            {QuietLookRole, "quietLook"},
            {TidyLookRole, "tidyLook"}};
}

QVariant CardListModel::data(const QModelIndex& index, int role) const {
    // The bounds check uses states_ but also indexes items_; refreshStates() keeps the two the
    // same length.
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= states_.size()) return {};
    const ChannelCardState& s = states_[static_cast<std::size_t>(index.row())];
    const Item& item = items_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case KeyRole: return toQString(item.key);
        case HandleRole: return toQString(s.row.channel.handle);
        case CompactRole: return s.compact;
        case NameRole: return toQString(s.name);
        case TitleRole: return toQString(s.title);
        case PillKindRole: return pillKind(s.pill.kind);
        case PillWordRole: return toQString(s.pill.status.shouted());
        case PillToneRole: return toneName(s.pill.status.tone);
        case PillPhaseRole: return static_cast<int>(s.pill.phase);
        case BadgeRole: return toQString(s.pill.badge);
        case ShortsPillRole: return s.showsShortsPill;
        case ShowsPagerRole: return s.showsPager;
        case PositionLabelRole: return toQString(s.positionLabel);
        // thumbAt is the card's timeline moment, which refreshThumbnails() moves forward while the
        // card is refreshing.
        case ThumbnailRole: return providerURL(s.thumbnailURL(item.thumbAt), s);
        case FallbackThumbnailRole: return providerURL(s.fallbackThumbnailURL(), s);
        case CachedThumbnailRole: {
            // Asked only for what is there: a miss would be a failed load.
            const std::string id = s.shownStream.videoId.value_or("");
            const bool held = !id.empty() && context_.holdsThumbnail && context_.holdsThumbnail(id);
            return held ? ThumbImageProvider::source({"", id, false}) : QString();
        }
        case OnlineRole: return context_.online;
        case AvatarRole: {
            const auto file =
                s.shownStream.channelId && avatarFile ? avatarFile(*s.shownStream.channelId) : std::nullopt;
            return file ? QUrl::fromLocalFile(toQString(file->string())).toString() : QString();
        }
        case StatusWordRole: return toQString(s.pill.status.word);
        case DragOffsetRole: return drag_.cardOffset(index.row(), item.key);
        case IsDraggingRole: return drag_.isDragging(item.key);
        case AnimatesOffsetRole: return drag_.drag().springs(item.key);
        // Hands QML the model itself, so a delegate can call press(), step() or the drag methods.
        case ListRole: return QVariant::fromValue(static_cast<QObject*>(const_cast<CardListModel*>(this)));
        case DenseStatusTextRole: return toQString(DenseStatus::of(s.pill).text);
        case DenseStatusInkRole: return denseInkName(DenseStatus::of(s.pill).ink);
        // True when the pill's tint differs from the default-constructed tint.
        case ThumbWashedRole: return DenseStatus::thumbTint(s.pill) != DenseStatus::ThumbTint{};
        case PagerNameRole: return toQString(DenseStatus::pagerAccessibleName(s.shownIndex, s.streams.size()));
        case PlaceholderInitialRole: return toQString(s.placeholderInitial);
        case PlaceholderNameRole: return toQString(s.placeholderName);
        case ShowsMarkSeenRole: return s.showsMarkSeen;
        case ShowsRemoveRole: return s.showsRemove;
        case ContentOpacityRole: return s.contentOpacity();
        case CardHeightRole: return s.height(context_.geometry);
        case ChipsRole: {
            QVariantMap chips;
            for (const CardChip chip : CardChips::all) {
                // Indexed by the chip's enum value, so this order must match CardChip's
                // enumerators from 0 to 6.
                static const char* names[] = {"channel", "watch", "pip", "tweet", "save", "seen", "remove"};
                chips.insert(QString::fromLatin1(names[static_cast<int>(chip)]), s.enabled(chip));
            }
            return chips;
        }
        case LiveRole: return s.focused.phase == StreamPhase::live;
        default: return lookData(s, role);
    }
}

ChannelCardState CardListModel::stateOf(const Item& item) const {
    // When the context has no menu or history, these shared empty ones stand in, so a state can
    // always be built.
    static const MenuModel emptyMenu(StreamPhase::offline, {}, "", {}, Date{});
    static const WatchHistory emptyHistory;
    return ChannelCardState(ChannelCardState::Inputs{
        item.row, item.pickedId, context_.mode, context_.now, context_.menu ? *context_.menu : emptyMenu,
        context_.history ? *context_.history : emptyHistory, context_.nameStyle, context_.trayVisible, true});
}

// A clock hook in the context wins; otherwise the stored now is used.
Date CardListModel::clockNow() const { return context_.clock ? context_.clock() : context_.now; }

// Rebuilds every state from its item and the current context. It also starts the thumbnail timer
// while any card is refreshing and stops it when none is.
void CardListModel::refreshStates() {
    states_.clear();
    states_.reserve(items_.size());
    bool anyRefreshing = false;
    for (Item& item : items_) {
        states_.push_back(stateOf(item));
        const bool refreshing = states_.back().thumbnailRefreshing;
        // A card that starts refreshing starts its timeline now.
        if (refreshing && !item.refreshing) item.thumbAt = clockNow();
        item.refreshing = refreshing;
        anyRefreshing = anyRefreshing || refreshing;
    }
    // An active timer is not restarted, so its period is not pushed back on every rebuild.
    if (anyRefreshing && !thumbTimer_.isActive()) thumbTimer_.start();
    if (!anyRefreshing) thumbTimer_.stop();
}

void CardListModel::refreshThumbnails() {
    // All refreshing cards get the same moment in one tick.
    const Date at = clockNow();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].refreshing) continue;
        items_[i].thumbAt = at;
        const QModelIndex changed = index(static_cast<int>(i));
        // Only the two thumbnail roles change, so QML reloads just the images.
        emit dataChanged(changed, changed, {ThumbnailRole, FallbackThumbnailRole});
    }
}

void CardListModel::setRows(const std::vector<ChannelStatus>& rows, const Context& context) {
    context_ = context;
    // Kept whole, because the drag methods need the undragged rows for their section.
    latestRows_ = rows;
    present(drag_.shownRows(latestRows_));
}

void CardListModel::present(const std::vector<ChannelStatus>& rows) {
    std::vector<Item> after;
    after.reserve(rows.size());
    std::vector<std::string> newKeys;
    for (const ChannelStatus& row : rows) {
        // New items start with no picked stream, no thumbnail time and not refreshing; kept items
        // keep theirs through KeyedListBuilder::apply.
        after.push_back({ChannelKey::normalize(row.channel.handle), row, std::nullopt, {}, false});
        newKeys.push_back(after.back().key);
    }
    const std::size_t before = items_.size();
    for (const auto& step : KeyedListBuilder::steps(keys(), newKeys)) {
        using Kind = KeyedListBuilder::Step::Kind;
        const int first = static_cast<int>(step.row);
        // The states follow the rows before each end call, when views read them.
        switch (step.kind) {
            case Kind::remove:
                // For example, a step at row 2 with count 3 removes rows 2 to 4.
                beginRemoveRows({}, first, first + static_cast<int>(step.count) - 1);
                KeyedListBuilder::apply(items_, step, after);
                refreshStates();
                endRemoveRows();
                break;
            case Kind::insert:
                beginInsertRows({}, first, first + static_cast<int>(step.count) - 1);
                KeyedListBuilder::apply(items_, step, after);
                refreshStates();
                endInsertRows();
                break;
            case Kind::move:
                // A move takes one row at a time to destinationChild(), in Qt's terms for
                // beginMoveRows.
                beginMoveRows({}, first, first, {}, static_cast<int>(step.destinationChild()));
                KeyedListBuilder::apply(items_, step, after);
                refreshStates();
                endMoveRows();
                break;
        }
    }
    // Kept cards take the new row but keep the stream the user paged to.
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i].row = after[i].row;
    refreshStates();
    if (!items_.empty()) emit dataChanged(index(0), index(static_cast<int>(items_.size()) - 1));
    // countChanged fires only when the number of cards differs from before.
    if (items_.size() != before) emit countChanged();
}

void CardListModel::setNow(Date now) {
    // An unchanged time rebuilds nothing and emits nothing.
    if (now == context_.now) return;
    context_.now = now;
    refreshStates();
    if (!items_.empty()) emit dataChanged(index(0), index(static_cast<int>(items_.size()) - 1));
}

std::optional<ChannelCardState> CardListModel::stateAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= states_.size()) return std::nullopt;
    // A copy, so a caller's later use does not depend on states_ staying as it is.
    return states_[static_cast<std::size_t>(row)];
}

std::vector<std::string> CardListModel::keys() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const Item& item : items_) out.push_back(item.key);
    return out;
}

void CardListModel::press(int row, const QString& chipName) {
    const auto state = stateAt(row);
    const auto chip = chipNamed(chipName);
    // Out-of-range rows, unknown chip names and disabled chips are all ignored.
    if (!state || !chip || !state->enabled(*chip)) return;
    carryOut(state->press(*chip));
}

void CardListModel::step(int row, int by) {
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size()) return;
    // The next picked stream comes from the current state, by steps of `by`.
    items_[static_cast<std::size_t>(row)].pickedId = states_[static_cast<std::size_t>(row)].pickedAfterStep(by);
    refreshStates();
    // Only this row is announced, though every state is rebuilt.
    emit dataChanged(index(row), index(row));
}

void CardListModel::dragChanged(int row, double translation) {
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size()) return;
    // Read before the change, so publishDrag() can tell whether the drag just started.
    const bool wasActive = drag_.drag().isActive();
    const auto redraw = drag_.changed(MenuSection{context_.group, latestRows_},
                                      items_[static_cast<std::size_t>(row)].key, translation, context_.geometry);
    publishDrag(redraw, wasActive);
}

void CardListModel::dragEnded() {
    const bool wasActive = drag_.drag().isActive();
    // The menu's schedule clock is used when there is a menu; otherwise the context's now.
    const Date scheduleClock = context_.menu ? context_.menu->scheduleClock : context_.now;
    const auto drop = drag_.ended(MenuSection{context_.group, latestRows_}, scheduleClock, context_.geometry);
    if (drop) {
        // The new order is saved for the context's group at once; the cards settle later.
        model_.setOrder(drop->order, context_.group.id);
        QPointer<CardListModel> self(this);
        // The generation lets drag_.settle() refuse a settle from an older drop; self guards
        // against a deleted model.
        auto settle = [self, generation = drop->generation] {
            if (self && self->drag_.settle(generation)) self->publishDrag(ReorderDrag::Redraw::instant, true);
        };
        // A context `after` hook schedules the settle by seconds; otherwise a Qt timer waits
        // settleSeconds converted to milliseconds.
        if (context_.after)
            context_.after(TrayDragMotion::settleSeconds, std::move(settle));
        else
            QTimer::singleShot(static_cast<int>(TrayDragMotion::settleSeconds * 1000), this, std::move(settle));
    }
    // A drop springs into its slot; a drag that saved nothing has been cleared.
    publishDrag(drop ? ReorderDrag::Redraw::animated : ReorderDrag::Redraw::instant, wasActive);
}

// Offsets animate only on an animated redraw with reduced motion off. An instant redraw
// re-presents the shown rows at once.
void CardListModel::publishDrag(ReorderDrag::Redraw redraw, bool wasActive) {
    const bool reduce = context_.reduceMotion && context_.reduceMotion();
    const bool animates = redraw == ReorderDrag::Redraw::animated && !reduce;
    if (animates != animates_) {
        animates_ = animates;
        emit animatesChanged();
    }
    if (redraw == ReorderDrag::Redraw::instant) present(drag_.shownRows(latestRows_));
    if (!items_.empty()) {
        emit dataChanged(index(0), index(static_cast<int>(items_.size()) - 1),
                         {DragOffsetRole, IsDraggingRole, AnimatesOffsetRole});
    }
    // After an instant update has gone out unanimated, animation is turned back on for the next
    // change, unless motion is reduced.
    if (!animates_ && !reduce) {
        animates_ = true;
        emit animatesChanged();
    }
    const bool active = drag_.drag().isActive();
    // dragActiveChanged fires only when the drag starts or ends.
    if (active != wasActive) emit dragActiveChanged(active);
}

void CardListModel::carryOut(const CardPress& press) {
    if (const auto* ask = std::get_if<CardPress::AskRemove>(&press.action)) {
        // A removal is only asked for here: QML gets the handle, and this does not need the app's
        // actions.
        emit removeAsked(toQString(ask->handle));
        return;
    }
    const auto actions = model_.actions();
    if (!actions) return;
    if (const auto* open = std::get_if<CardPress::OpenAfterDismiss>(&press.action)) {
        // An address the sanitizer rejects opens nothing.
        const auto url = YouTubeURL::sanitizeOpenURL(open->url);
        if (!url) return;
        // The hook is copied at press time, so the later open uses the opener that was set when
        // the press happened.
        auto opener = openURL;
        actions->afterTrayDismissed([opener, address = *url] {
            if (opener) opener(address);
        });
    } else if (const auto* player = std::get_if<CardPress::OpenPlayer>(&press.action)) {
        const ChannelStatus row = player->row;
        // A weak reference: if the actions object is gone by the time the tray is dismissed,
        // nothing opens.
        std::weak_ptr<AppActions> target = actions;
        actions->afterTrayDismissed([target, row] {
            if (auto a = target.lock()) a->openPlayer(row, PipOpenTrace::Source::tray);
        });
    } else if (const auto* tweet = std::get_if<CardPress::ComposeTweet>(&press.action)) {
        actions->composeTweet(tweet->row);
    } else if (const auto* seen = std::get_if<CardPress::MarkSeen>(&press.action)) {
        // A task of its own: the press does not wait for it.
        const ChannelStatus row = seen->row;
        std::weak_ptr<AppActions> target = actions;
        // Posted with this model as the timer's context, so the mark is skipped if the model is
        // destroyed first or the actions are gone.
        QTimer::singleShot(0, this, [target, row] {
            if (auto a = target.lock()) a->markSeen(row);
        });
    }
}

}  // namespace telvane
