#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QImage>
#include <QString>
#include <QTimer>

#include "TelvaneCore/Catalog/URLSession.h"
#include "TelvaneCore/Roster/ChannelSearch.h"
#include "TelvaneCore/Roster/ChannelSearchState.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneUI/Support/PictureLoad.h"

namespace telvane {

// The channel search behind the add field: typed text becomes, after a wait,
// one search on the site off the GUI thread, and the picks it found are the
// rows of this list, each with its follow mark and avatar. The rules are
// ChannelSearchState's; this object runs the wait and the request.
class ChannelSearchModel : public QAbstractListModel {
    Q_OBJECT
    // "idle", "searching", "found", "noMatch" or "unavailable".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY phaseChanged)
    Q_PROPERTY(int count READ count NOTIFY phaseChanged)

public:
    enum Role {
        ChannelIdRole = Qt::UserRole + 1,
        TitleRole,
        DetailRole,
        InitialRole,
        AvatarRole,  // the loaded picture (a QImage), else nothing
        FollowedRole,
        TooltipRole,
    };

    // Blocking; run on a pool thread. No list: no readable answer.
    using Search =
        std::function<std::optional<std::vector<ChannelPick>>(const std::string& query, std::stop_token stop)>;

    static constexpr std::chrono::milliseconds defaultDebounce{ChannelSearch::debounceNanoseconds / 1000000};
    // The avatar's side in points; pictures are kept at twice that.
    static constexpr int avatarSide = 24;

    // No search: the site's own, at its standard address.
    explicit ChannelSearchModel(QObject* parent = nullptr, std::chrono::milliseconds debounce = defaultDebounce,
                                Search search = {});
    ~ChannelSearchModel() override;

    // A fresh site client per call: no key, a quota of its own, no avatar
    // store; it spends no Data API units and touches no ledger. No session:
    // the process's shared one.
    static Search defaultSearch(SiteOrigins origins, std::shared_ptr<URLSession> session = nullptr);

    void setSearch(Search search) { search_ = std::move(search); }
    void setImageLoader(PictureLoader loader) { loader_ = std::move(loader); }
    // The roster's keys, which mark picks already followed.
    void setFollowedKeys(std::set<std::string> keys);

    // Every change of the field's text.
    Q_INVOKABLE void search(const QString& text);
    Q_INVOKABLE void reset();
    Q_INVOKABLE void clearTicks();
    // The list's height for a row limit (below 0: none) and whether it scrolls.
    Q_INVOKABLE double listHeight(int maxVisibleRows) const;
    Q_INVOKABLE bool listScrolls(int maxVisibleRows) const;

    // Marks the row's pick followed and returns it; none for a row outside
    // the list or one already followed.
    std::optional<ChannelPick> tick(int row);

    const ChannelSearchState& state() const { return state_; }
    QString phaseName() const;
    QString statusLine() const;
    int count() const { return static_cast<int>(state_.picks().size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void phaseChanged();
    // A search ran to its end (also one whose answer was dropped).
    void searchEnded();

private:
    void run();
    void cancelPending();
    // Brings the rows, the marks and the phase in line with the state.
    void sync();
    void marksChanged();
    void loadAvatars();

    ChannelSearchState state_;
    std::set<std::string> followedKeys_;
    Search search_;
    PictureLoader loader_;
    QTimer wait_;
    std::uint64_t generation_ = 0;  // of the search in flight; a new query or a reset moves it on
    std::stop_source pending_;
    // What the list shows.
    std::vector<ChannelPick> rows_;
    std::uint64_t rowsGeneration_ = 0;
    ChannelSearchPhase::Kind shownKind_ = ChannelSearchPhase::Kind::idle;
    std::set<std::string> shownTicks_;
    std::map<std::string, QImage> avatars_;  // by channel id, for the rows shown
    // Answers posted back after the model went find it gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace telvane
