// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PlayerController.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Tells its owner when the user closes the window.
class CloseWatch : public QObject {
public:
    CloseWatch(QObject* parent, std::function<void()> onClose) : QObject(parent), onClose_(std::move(onClose)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && onClose_) onClose_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClose_;
};

}  // namespace

PlayerController::PlayerController(AppActivation& activation, std::function<Date()> clock, QObject* parent)
    : QObject(parent), activation_(activation), clock_(std::move(clock)) {
    openURL = [](const std::string& url) { QDesktopServices::openUrl(QUrl(toQString(url))); };
}

PlayerController::~PlayerController() {
    quitting_ = true;
    for (auto& [id, session] : sessions_) delete session.panel.data();
}

void PlayerController::setShowsBufferingIndicator(bool shows) { showsBufferingIndicator_ = shows; }

void PlayerController::setOpenPipStore(OpenPipStore store) { openPipStore_ = std::move(store); }

void PlayerController::setMemoryStore(PipMemoryStore store) {
    memoryStore_ = std::move(store);
    if (auto read = memoryStore_->loadIfReadable()) memory = std::move(*read);
    memoryReadStamp_ = memoryStamp();
}

std::optional<std::filesystem::file_time_type> PlayerController::memoryStamp() const {
    if (!memoryStore_) return std::nullopt;
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(memoryStore_->fileURL, error);
    if (error) return std::nullopt;
    return stamp;
}

std::optional<std::map<std::string, PipPrefs>> PlayerController::memoryReloadedIfChanged() {
    if (!memoryStore_) return std::nullopt;
    const auto stamp = memoryStamp();
    if (stamp == memoryReadStamp_) return std::nullopt;
    memoryReadStamp_ = stamp;
    return memoryStore_->loadIfReadable();
}

void PlayerController::pruneMemory(const std::vector<FollowedChannel>& followed) {
    if (!memoryStore_) return;
    // An unusable file is set aside first; without a copy it is never written over.
    const auto onDisk = memoryStore_->writeBase(clock_());
    if (!onDisk) return;
    std::vector<std::string> handles;
    handles.reserve(followed.size());
    for (const auto& channel : followed) handles.push_back(channel.handle);
    const auto kept = PipMemoryStore::pruned(*onDisk, handles);
    memory = PipMemoryStore::pruned(memory, handles);
    if (kept == *onDisk || (kept.empty() && !onDisk->empty())) return;
    const PipMemoryStore& store = *memoryStore_;
    const Date now = clock_();
    Persist::write(PipMemoryStore::filename, [&] { return store.save(kept, now); });
    memoryReadStamp_ = memoryStamp();
}

std::map<std::string, std::string> PlayerController::openVideoIdsByChannel() const {
    std::map<std::string, std::string> out;
    for (const auto& id : order_) {
        const auto it = sessions_.find(id);
        if (it != sessions_.end()) out.insert_or_assign(ChannelKey::normalize(it->second.row.channel.handle), id);
    }
    return out;
}

void PlayerController::open(const ChannelStatus& row, PipOpenTrace::Source source) {
    const auto& videoId = row.snapshot.videoId;
    if (!videoId || !YouTubeURL::videoIdIsValid(*videoId)) return;
    if (const auto it = sessions_.find(*videoId); it != sessions_.end()) {
        if (QWidget* panel = it->second.panel) {
            panel->raise();
            panel->activateWindow();
        }
        return;
    }
    // Offline there is nothing to play (no saved copies in this build).
    if (!isOnline) {
        if (onNothingToPlay) onNothingToPlay(row);
        return;
    }
    Session session{row, PipOpenTrace(source, clock_()), nullptr};
    session.panel = makeWindow(row);
    sessions_.insert_or_assign(*videoId, std::move(session));
    order_.push_back(*videoId);
    TelLog::player().notice("open {} from {}", *videoId, textOf(source));
    recordOpenWindows();
    countChanged();
}

void PlayerController::close(const std::string& videoId) {
    const auto it = sessions_.find(videoId);
    if (it == sessions_.end()) return;
    QPointer<QWidget> panel = it->second.panel;
    sessions_.erase(it);
    std::erase(order_, videoId);
    if (panel) panel->deleteLater();
    if (quitting_) return;
    recordOpenWindows();
    countChanged();
}

QWidget* PlayerController::makeWindow(const ChannelStatus& row) {
    auto* window = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(toQString(row.channel.displayName()));
    window->resize(380, 150);
    auto* layout = new QVBoxLayout(window);
    auto* title = new QLabel(toQString(row.snapshot.title.value_or(row.headlineTitle())), window);
    title->setWordWrap(true);
    layout->addWidget(title);
    auto* note = new QLabel(QStringLiteral("Picture-in-picture playback is not part of this build."), window);
    note->setWordWrap(true);
    layout->addWidget(note);
    const std::string videoId = row.snapshot.videoId.value_or("");
    auto* watch = new QPushButton(QStringLiteral("Watch in the browser"), window);
    connect(watch, &QPushButton::clicked, this, [this, videoId] {
        if (const auto url = YouTubeURL::watchURL(videoId); url && openURL) openURL(*url);
    });
    layout->addWidget(watch);
    QPointer<PlayerController> self(this);
    window->installEventFilter(new CloseWatch(window, [self, videoId] {
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self, videoId] {
                    if (self) self->close(videoId);
                },
                Qt::QueuedConnection);
    }));
    if (showsWindows) window->show();
    return window;
}

void PlayerController::countChanged() {
    const int count = static_cast<int>(sessions_.size());
    activation_.openPips = count;
    activation_.recompute();
    if (onOpenPipCountChanged) onOpenPipCountChanged(count);
}

void PlayerController::recordOpenWindows() {
    if (!openPipStore_) return;
    OpenPipSnapshot snapshot{clock_(), {}};
    for (const auto& id : order_) {
        if (const auto it = sessions_.find(id); it != sessions_.end()) {
            snapshot.pips.push_back({it->second.row.channel.handle, id});
        }
    }
    if (snapshot.pips.empty()) {
        openPipStore_->clear();
        return;
    }
    const OpenPipStore store = *openPipStore_;
    Persist::write(OpenPipStore::filename, [&] { return store.save(snapshot); });
}

void PlayerController::applyAutoClose(const std::vector<ChannelStatus>&, Date) {}

void PlayerController::followGoLive(const std::vector<ChannelStatus>&, Date) {}

void PlayerController::updateShowsQueues(const std::vector<ShowsQueue::Entry>& queue) {
    ++showsQueueUpdates_;
    showsQueue_ = queue;
}

void PlayerController::setOnline(bool online) { isOnline = online; }

void PlayerController::closeAllAtQuit() {
    recordOpenWindows();
    quitting_ = true;
    std::vector<std::string> ids = order_;
    for (const auto& id : ids) close(id);
    activation_.openPips = 0;
    activation_.recompute();
    FileWriteQueue::shared().flush();
}

}  // namespace telvane
