#pragma once

#include <vector>

#include <QWidget>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"

class QToolButton;

namespace telvane {

class AppModel;

// One followed channel in the Channels pane: its name with the quieter
// subtitle, and a "⋯" menu that moves it, files its episodes in a second
// group and hides or shows it. Built from the channel and the groups as they
// were published; the pane builds the rows again when either changes. Every
// edit goes to the controller through the model.
class ChannelSettingsRow final : public QWidget {
    Q_OBJECT

public:
    ChannelSettingsRow(const FollowedChannel& channel, const std::vector<ChannelGroup>& groups, AppModel& model,
                       QWidget* parent = nullptr);

    QToolButton* menuButton() const { return more_; }

private:
    void buildMenu(const std::vector<ChannelGroup>& groups);

    FollowedChannel channel_;
    AppModel& model_;
    QToolButton* more_ = nullptr;
};

}  // namespace telvane
