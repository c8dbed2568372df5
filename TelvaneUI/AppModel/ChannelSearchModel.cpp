/*
 * Turns the add field's text into channel searches and shows what they find as list rows. Each
 * text change goes to ChannelSearchState::take. A start step arms the single-shot wait timer, and
 * its timeout calls run, which performs the search on a pool thread with a stop token.
 * cancelPending moves generation_ on and requests a stop, so an answer from an older query is
 * dropped when it returns. sync compares the rows, ticks and phase kind that are shown with the
 * state's and emits only the model signals needed. A change of rows also reloads avatars, tagged
 * with rowsGeneration_.
 */
#include "TelvaneUI/AppModel/ChannelSearchModel.h"

#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Tray/ChannelPickList.h"
#include "TelvaneUI/Support/OffMain.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/RoundPicture.h"

namespace telvane {

namespace {

// The spacing the application's quota keeps between Data API searches.
constexpr double searchQuotaInterval = 1800;

// The names QML compares the phase property with. The trailing empty return covers a value outside
// the enumerators.
QString kindName(ChannelSearchPhase::Kind kind) {
    switch (kind) {
        case ChannelSearchPhase::Kind::found: return QStringLiteral("found");
        case ChannelSearchPhase::Kind::idle: return QStringLiteral("idle");
        case ChannelSearchPhase::Kind::searching: return QStringLiteral("searching");
        case ChannelSearchPhase::Kind::noMatch: return QStringLiteral("noMatch");
        case ChannelSearchPhase::Kind::unavailable: return QStringLiteral("unavailable");
    }
    return {};
}

}  // namespace

// With no search function given, the site's own search at its standard origins is used. The timer
// is single-shot, so each search waits the full debounce once.
ChannelSearchModel::ChannelSearchModel(QObject* parent, std::chrono::milliseconds debounce, Search search)
    : QAbstractListModel(parent), search_(search ? std::move(search) : defaultSearch(SiteOrigins::standard())) {
    wait_.setSingleShot(true);
    wait_.setInterval(debounce);
    connect(&wait_, &QTimer::timeout, this, &ChannelSearchModel::run);
}

// A request still out is told to stop; its answer finds nobody.
ChannelSearchModel::~ChannelSearchModel() { pending_.request_stop(); }

ChannelSearchModel::Search ChannelSearchModel::defaultSearch(SiteOrigins origins, std::shared_ptr<URLSession> session) {
    // Each call builds a new catalog with its own DataAPIQuota, so searches share no quota state.
    // The stop token is handed to the catalog.
    return [origins = std::move(origins), session = std::move(session)](const std::string& query, std::stop_token stop) {
        YouTubeCatalog catalog(std::nullopt, session, /*pageDiscover=*/true,
                               std::make_shared<DataAPIQuota>(searchQuotaInterval, std::nullopt), nullptr, origins);
        catalog.setStopToken(std::move(stop));
        return catalog.searchChannels(query);
    };
}

void ChannelSearchModel::setFollowedKeys(std::set<std::string> keys) {
    // An equal key set returns early, so no dataChanged is emitted.
    if (keys == followedKeys_) return;
    followedKeys_ = std::move(keys);
    marksChanged();
}

void ChannelSearchModel::search(const QString& text) {
    const ChannelSearchState::Step step = state_.take(toStdString(text));
    // Any wait or request still out is cancelled before the new text takes effect. Only a start
    // step arms the timer; any other step just syncs.
    if (step == ChannelSearchState::Step::same) return;
    cancelPending();
    if (step == ChannelSearchState::Step::start) wait_.start();
    sync();
}

void ChannelSearchModel::reset() {
    // Cancelling first moves the generation on, so an answer that arrives after the reset fails
    // the generation check.
    cancelPending();
    state_.reset();
    sync();
}

void ChannelSearchModel::clearTicks() {
    if (state_.clearTicks()) sync();
}

// A negative limit means no limit: -1 becomes nullopt. The height is for the rows shown, rows_.
double ChannelSearchModel::listHeight(int maxVisibleRows) const {
    return ChannelPickList::frame(rows_.size(), maxVisibleRows < 0 ? std::nullopt : std::optional(maxVisibleRows))
        .height;
}

bool ChannelSearchModel::listScrolls(int maxVisibleRows) const {
    return ChannelPickList::frame(rows_.size(), maxVisibleRows < 0 ? std::nullopt : std::optional(maxVisibleRows))
        .scrolls;
}

std::optional<ChannelPick> ChannelSearchModel::tick(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return std::nullopt;
    ChannelPick pick = rows_[static_cast<std::size_t>(row)];
    // A pick already followed cannot be ticked again. Otherwise the state records it, and sync
    // republishes the marks if the state's ticked set moved.
    if (state_.isFollowed(pick, followedKeys_)) return std::nullopt;
    state_.tick(pick.channelId);
    sync();
    return pick;
}

QString ChannelSearchModel::phaseName() const { return kindName(state_.phase().kind); }

QString ChannelSearchModel::statusLine() const { return toQString(state_.phase().statusLine()); }

void ChannelSearchModel::run() {
    // Without an asked query there is nothing to send. begin and sync run first, so the phase
    // shows searching before the request goes out.
    if (!state_.asked()) return;
    state_.begin();
    sync();
    // A new stop source per run; the previous one was already told to stop by cancelPending.
    pending_ = std::stop_source();
    runOffMain(
        std::weak_ptr<int>(alive_),
        [search = search_, query = *state_.asked(), stop = pending_.get_token()] { return search(query, stop); },
        [this, generation = generation_](int&, std::optional<std::vector<ChannelPick>> answer) {
            // A new query or a reset came meanwhile: the answer is dropped.
            if (generation == generation_) {
                // A nullopt answer means the search had no readable answer.
                state_.finish(answer);
                sync();
            }
            emit searchEnded();
        });
}

void ChannelSearchModel::cancelPending() {
    // Stopping the timer keeps a queued run from firing for the old text.
    wait_.stop();
    ++generation_;
    pending_.request_stop();
}

void ChannelSearchModel::sync() {
    // Rows are compared by value. A change resets the model, drops every avatar and moves
    // rowsGeneration_ on, so pictures still loading for the old rows are ignored.
    const bool rowsChanged = rows_ != state_.picks();
    if (rowsChanged) {
        beginResetModel();
        rows_ = state_.picks();
        avatars_.clear();
        ++rowsGeneration_;
        endResetModel();
    } else if (shownTicks_ != state_.justTicked()) {
        marksChanged();
    }
    shownTicks_ = state_.justTicked();
    // A change of rows also announces phaseChanged, because count shares that notify signal.
    if (rowsChanged || shownKind_ != state_.phase().kind) {
        shownKind_ = state_.phase().kind;
        emit phaseChanged();
    }
    // Loading starts after endResetModel, so the row indexes the callbacks emit for exist.
    if (rowsChanged) loadAvatars();
}

void ChannelSearchModel::marksChanged() {
    if (rows_.empty()) return;
    // Only the follow mark and the tooltip depend on the followed keys and ticks, so only those
    // roles are refreshed.
    emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1), {FollowedRole, TooltipRole});
}

void ChannelSearchModel::loadAvatars() {
    // Without a loader the rows keep their initials.
    if (!loader_) return;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Only avatarURL is read, so the followed flag passed here does not matter.
        const std::optional<std::string> url = ChannelPickList::row(rows_[i], false).avatarURL;
        if (!url) continue;
        loader_(*url, this, [this, i, generation = rowsGeneration_, id = rows_[i].channelId](QImage image) {
            // A picture for an older set of rows, or an image that failed to load, is ignored.
            if (generation != rowsGeneration_ || image.isNull()) return;
            // Kept at twice the side: 2 × 24 = 48 pixels.
            avatars_[id] = RoundPicture::covering(image, 2 * avatarSide);
            emit dataChanged(index(static_cast<int>(i)), index(static_cast<int>(i)), {AvatarRole});
        });
    }
}

int ChannelSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ChannelSearchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
    const ChannelPick& pick = rows_[static_cast<std::size_t>(index.row())];
    // Channel id and avatar are answered before the display row is built, since neither needs it.
    if (role == ChannelIdRole) return toQString(pick.channelId);
    if (role == AvatarRole) {
        const auto it = avatars_.find(pick.channelId);
        return it == avatars_.end() ? QVariant() : QVariant(it->second);
    }
    const ChannelPickList::Row row = ChannelPickList::row(pick, state_.isFollowed(pick, followedKeys_));
    switch (role) {
        case TitleRole: return toQString(row.title);
        case DetailRole: return toQString(row.detail);
        case InitialRole: return toQString(row.initial);
        case FollowedRole: return row.followed;
        case TooltipRole: return toQString(row.tooltip);
        default: return {};
    }
}

// The names QML delegates use to read each role.
QHash<int, QByteArray> ChannelSearchModel::roleNames() const {
    return {{ChannelIdRole, "channelId"}, {TitleRole, "title"},   {DetailRole, "detail"},
            {InitialRole, "initial"},     {AvatarRole, "avatar"}, {FollowedRole, "followed"},
            {TooltipRole, "tooltip"}};
}

}  // namespace telvane
