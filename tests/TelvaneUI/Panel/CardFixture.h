#pragma once

// Channel cards in a panel of their own: rows made to order, a recording
// controller, and a stand-in picture loader that never reaches a network.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../TelvaneCore/Watcher/WatcherFixture.h"
#include "../AppModel/RecordingActions.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/CardListModel.h"
#include "TelvaneUI/Panel/PanelHost.h"

namespace telvane::test {

using testing::kT0;

// Runs the actions that wait for the panel to close at once, and keeps
// what the player and the post draft were given.
class CardActions : public RecordingActions {
public:
    std::vector<std::string> played;  // video ids
    std::vector<std::string> posted;

    void afterTrayDismissed(std::function<void()> action) override {
        RecordingActions::afterTrayDismissed(nullptr);
        if (action) action();
    }
    void openPlayer(const ChannelStatus& row, PipOpenTrace::Source source) override {
        RecordingActions::openPlayer(row, source);
        played.push_back(row.snapshot.videoId.value_or(""));
    }
    // The panel reports its height on every change; not a card's doing.
    void setTrayHeight(double) override {}
    void composeTweet(const ChannelStatus& row) override {
        RecordingActions::composeTweet(row);
        posted.push_back(row.snapshot.videoId.value_or(""));
    }
};

// A row of `handle` (stored as written) in `groupId`, with a watch link for
// its snapshot's video.
inline ChannelStatus cardRow(const std::string& handle, StreamPhase phase, LiveSnapshot snapshot,
                             std::vector<LiveSnapshot> streams = {}, bool confirmed = true,
                             const std::string& groupId = "live") {
    FollowedChannel channel(handle, testing::channelIdOf(handle), handle + " TV", 0, groupId);
    const auto& id = snapshot.videoId;
    auto watch = id ? YouTubeURL::watchURL(*id) : std::nullopt;
    return ChannelStatus(channel, std::move(snapshot), phase, 60, std::move(watch), std::move(streams), confirmed);
}

// Processes events until `done` holds; false when it never did.
inline bool settle(const std::function<bool()>& done, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A picture for an address: a video still made up from its text, 480 × 360.
inline QImage madeUpPicture(const std::string& url) {
    QImage image(480, 360, QImage::Format_RGB32);
    const auto hue = static_cast<int>(std::hash<std::string>{}(url) % 360);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 480, 360);
    sky.setColorAt(0, QColor::fromHsv(hue, 140, 200));
    sky.setColorAt(1, QColor::fromHsv((hue + 60) % 360, 200, 70));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 120, 230));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(340, 150), 70, 70);
    painter.setBrush(QColor(20, 20, 24));
    painter.drawRect(0, 270, 480, 90);
    return image;
}

// Answers at once with a made-up picture, or a failure for an address
// containing "missing"; remembers every address asked for.
struct StandInPictures {
    std::vector<std::string> asked;

    PictureLoader loader() {
        return [this](const std::string& url, QObject*, std::function<void(QImage)> done) {
            asked.push_back(url);
            done(url.find("missing") == std::string::npos ? madeUpPicture(url) : QImage());
        };
    }
};

// A panel over one model, with the controller recording.
struct CardPanel {
    AppModel model{kT0};
    std::shared_ptr<CardActions> actions = std::make_shared<CardActions>();
    StandInPictures pictures;
    std::unique_ptr<PanelHost> host;
    std::vector<std::string> opened;

    explicit CardPanel(const std::vector<MenuSection>& sections, Date scheduleClock = kT0) {
        model.setActions(actions);
        setSections(sections, scheduleClock);
        host = std::make_unique<PanelHost>(model, [] { return kT0; }, PanelHost::Pictures{pictures.loader(), nullptr});
        host->load();
        for (const auto& section : sections) {
            if (auto* list = cards(section.group.id)) {
                list->openURL = [this](const std::string& url) { opened.push_back(url); };
            }
        }
    }

    void setSections(const std::vector<MenuSection>& sections, Date scheduleClock = kT0) {
        std::vector<ChannelStatus> rows;
        for (const auto& section : sections) rows.insert(rows.end(), section.rows.begin(), section.rows.end());
        model.setMenu(MenuModel(StreamPhase::live, rows, "", sections, scheduleClock));
    }

    CardListModel* cards(const std::string& groupId) const { return host->popover()->sections()->cards(groupId); }

    QVariant role(const std::string& groupId, int row, CardListModel::Role role) const {
        auto* list = cards(groupId);
        return list ? list->data(list->index(row), role) : QVariant();
    }
};

}  // namespace telvane::test
