#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>

#include "SettingsRig.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneUI/Settings/ChannelSettingsRow.h"
#include "TelvaneUI/Settings/ChannelsPane.h"
#include "TelvaneUI/Settings/GroupPopover.h"

namespace telvane::test {

// Records the group and channel edits with every argument.
class ChannelEditsRecorder final : public RecordingActions {
public:
    void setEpisodesGroup(const std::string& handle, const std::optional<std::string>& groupId) override {
        calls.push_back("setEpisodesGroup " + handle + " " + groupId.value_or("-"));
    }
    void setGroupAlerts(const std::string& groupId, bool enabled) override {
        calls.push_back("setGroupAlerts " + groupId + (enabled ? " true" : " false"));
    }
    void setGroupMode(const std::string& groupId, GroupMode mode) override {
        calls.push_back("setGroupMode " + groupId + " " + std::string(textOf(mode)));
    }
};

inline ChannelGroup fixtureGroup(const char* id, const char* label, GroupMode mode = GroupMode::liveStreams,
                                 bool alerts = false) {
    return ChannelGroup(id, label, alerts, 0, mode);
}

// Live with its alerts on, Webcams, an Episodes group, Idle, and the history
// bucket the pane never lists.
inline std::vector<ChannelGroup> fixtureGroups() {
    return {ChannelGroup::today(), fixtureGroup("live", "Live", GroupMode::liveStreams, true),
            fixtureGroup("webcams", "Webcams"), fixtureGroup("episodes", "Episodes", GroupMode::shows),
            ChannelGroup::idle()};
}

inline FollowedChannel fixtureChannel(const char* handle, const char* groupId,
                                      std::optional<std::string> title = std::nullopt,
                                      std::optional<std::string> episodes = std::nullopt, bool hidden = false) {
    return FollowedChannel(handle, std::nullopt, std::move(title), 0, groupId, std::move(episodes), hidden);
}

// NASA in Live with its episodes also in Episodes; two webcams; one channel
// whose group is gone, shown under Idle.
inline std::vector<FollowedChannel> fixtureRoster() {
    return {fixtureChannel("nasa", "live", "NASA", "episodes"), fixtureChannel("harbourcam", "webcams", "Harbour Cam"),
            fixtureChannel("skycam", "webcams"), fixtureChannel("lone", "gone", "Lone Channel")};
}

// A Channels pane over a model whose controller records each edit.
struct ChannelsFixture {
    AppModel model{Date::fromUnix(1'800'000'000)};
    std::shared_ptr<ChannelEditsRecorder> actions = std::make_shared<ChannelEditsRecorder>();
    std::unique_ptr<ChannelsPane> pane;

    explicit ChannelsFixture(std::optional<std::string> first = std::nullopt,
                             std::vector<ChannelGroup> groups = fixtureGroups(),
                             std::vector<FollowedChannel> roster = fixtureRoster()) {
        model.setActions(actions);
        model.setGroups(std::move(groups));
        model.setRoster(std::move(roster));
        pane = std::make_unique<ChannelsPane>(model, std::move(first));
        pane->resize(570, 560);
        pane->show();
        // The Name field's focus decides what a republished label does.
        QApplication::setActiveWindow(pane.get());
    }

    template <class Widget = QWidget>
    Widget* find(const QString& name) const {
        return pane->findChild<Widget*>(name);
    }
    // Each popover is a window of its own, parented to the pane.
    template <class Widget = QWidget>
    Widget* inDelete(const char* name) const {
        return pane->deleteConfirmation()->findChild<Widget*>(QString::fromLatin1(name));
    }
    template <class Widget = QWidget>
    Widget* inAdd(const char* name) const {
        return pane->addPanel()->findChild<Widget*>(QString::fromLatin1(name));
    }
    ChannelSettingsRow* row(const char* handle) const {
        return find<ChannelSettingsRow>(QStringLiteral("channels.row.") + QString::fromLatin1(handle));
    }
    QAction* rowItem(const char* handle, const char* item) const {
        ChannelSettingsRow* found = row(handle);
        return found == nullptr ? nullptr : found->findChild<QAction*>(QString::fromLatin1(item));
    }
    // Chooses the item whose data is `value`, as a user does.
    static void choose(QComboBox* box, const QVariant& value) {
        const int index = box->findData(value);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The edits handed to the controller run on a later turn.
    std::vector<std::string> calls() const {
        QCoreApplication::sendPostedEvents();
        return actions->calls;
    }
    std::string shownId() const {
        const auto group = pane->shownGroup();
        return group ? group->id : std::string("none");
    }
};

}  // namespace telvane::test
