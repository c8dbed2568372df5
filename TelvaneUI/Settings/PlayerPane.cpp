/*
 * Builds the Player pane's three sections (live streams, playback details, saved copies), then
 * fills them from the settings. Each checkbox comes from toggle, which binds it to one bool field
 * of AppSettings and writes through edit when it is ticked. refresh copies the current settings
 * back into every control with signals blocked, so redrawing never writes an edit of its own. The
 * rejoin menu lists playerRejoinModes in order, so a menu index and a position in that array stand
 * for the same mode.
 */
#include "TelvaneUI/Settings/PlayerPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "TelvaneCore/Saves/SaveSweep.h"
#include "TelvaneCore/Settings/PlayerSettingsText.h"
#include "TelvaneCore/Settings/SavesPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsFooter.h"
#include "TelvaneUI/Settings/SettingsLink.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {
namespace {

// This order is both the rejoin menu's item order and the map from a menu index back to a mode, in
// the activated handler and in refresh.
constexpr auto playerRejoinModes = allCases<LiveRejoinMode>();

}  // namespace

PlayerPane::PlayerPane(AppModel& model, QWidget* parent) : SettingsPaneView(model, parent) {
    auto* live = new SettingsSection(QStringLiteral("Live streams"));
    closesPip_ =
        toggle("player.closesPip", QStringLiteral("A waiting room stays open until its stream has started and ended."),
               &AppSettings::closesPipWhenStreamEnds);
    // The row takes the box's tooltip, so hovering the label shows the same help.
    live->addRow(QStringLiteral("Close PiP when the stream ends"), closesPip_)->setToolTip(closesPip_->toolTip());
    rejoin_ = new QComboBox;
    rejoin_->setObjectName(QStringLiteral("player.rejoin"));
    for (const LiveRejoinMode mode : playerRejoinModes) rejoin_->addItem(toQString(LiveRejoin::title(mode)));
    // Activated carries the picked item's position; the third item, for example, stores
    // playerRejoinModes[2].
    connect(rejoin_, &QComboBox::activated, this, [this](int index) {
        edit([&](AppSettings& s) { s.liveRejoin = playerRejoinModes.at(static_cast<std::size_t>(index)); });
    });
    live->addRow(QStringLiteral("Rejoin live when behind by"), rejoin_);
    live->alignLabels();
    live->setFooter(
        new SettingsFooter(QStringLiteral("A PiP this far behind a live broadcast jumps back to the live edge.")));
    addSection(live);

    auto* details = new SettingsSection(QStringLiteral("Playback details"));
    buffering_ = toggle("player.buffering",
                        QStringLiteral("Our own bars in the middle of a PiP's picture while it waits, instead of "
                                       "YouTube\u2019s spinner."),
                        &AppSettings::showBufferingIndicator);
    details->addRow(QStringLiteral("Buffering indicator"), buffering_)->setToolTip(buffering_->toolTip());
    stats_ = toggle("player.stats",
                    QStringLiteral("Resolution, dropped frames and buffer health in each PiP's bottom-left corner; "
                                   "any window can be flipped from its right-click menu."),
                    &AppSettings::showPlaybackStats);
    details->addRow(QStringLiteral("Show playback stats"), stats_)->setToolTip(stats_->toolTip());
    hardwareDecode_ = toggle("player.hardwareDecode", toQString(PlayerSettingsText::hardwareDecodeOnlyHelp),
                             &AppSettings::hardwareDecodeOnly);
    details->addRow(toQString(PlayerSettingsText::hardwareDecodeOnly), hardwareDecode_)
        ->setToolTip(hardwareDecode_->toolTip());
    details->alignLabels();
    details->setFooter(new SettingsFooter(toQString(PlayerSettingsText::playbackDetailsFooter)));
    addSection(details);
    // Must run before refresh, which writes to prefers_ and sweep_ and needs them to exist.
    buildSavedCopies();
    // Fills every control from the current settings before the pane is first shown.
    refresh();
}

// Whether a saved copy plays, and the way to the Saves pane, which has no sidebar row.
void PlayerPane::buildSavedCopies() {
    auto* saved = new SettingsSection(toQString(PlayerSettingsText::savedCopiesHeader));
    prefers_ = toggle("player.prefers", toQString(SavesPaneText::preferHelp), &AppSettings::prefersDownloadedCopies);
    saved->addRow(toQString(SavesPaneText::preferLabel), prefers_)->setToolTip(prefers_->toolTip());
    auto* openSaves = settingsLink(toQString(PlayerSettingsText::savesLink), "player.openSaves");
    // The link only asks the model for the Saves pane; switching panes happens wherever that
    // request is observed.
    connect(openSaves, &QPushButton::clicked, this, [this] { model_.setRequestedSettingsPane(SettingsPane::saves); });
    saved->addRow(toQString(PlayerSettingsText::savesRow), openSaves);
    saved->alignLabels();
    // Starts empty; refresh writes the sweep rule for the current retention days.
    sweep_ = new SettingsFooter(QString());
    sweep_->setObjectName(QStringLiteral("player.sweep"));
    saved->setFooter(sweep_);
    addSection(saved);
}

// The member pointer picks which bool the box writes, so one helper serves all five switches; the
// help goes on the box so callers can copy it to their row.
QAbstractButton* PlayerPane::toggle(const char* name, const QString& help, bool AppSettings::*field) {
    auto* box = new QCheckBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(help);
    // Toggled also fires when code calls setChecked, which is why refresh blocks the box's signals
    // first.
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) { edit([&](AppSettings& s) { s.*field = on; }); });
    return box;
}

void PlayerPane::refresh() {
    const AppSettings& settings = model_.settings();
    // Each pair ties a box to the setting it shows; the structured binding takes a copy of the
    // pointer and the bool.
    for (auto [box, on] :
         {std::pair{closesPip_, settings.closesPipWhenStreamEnds},
          std::pair{buffering_, settings.showBufferingIndicator}, std::pair{stats_, settings.showPlaybackStats},
          std::pair{hardwareDecode_, settings.hardwareDecodeOnly},
          std::pair{prefers_, settings.prefersDownloadedCopies}}) {
        // The blocker lasts for this iteration only, so each box is silenced just while it is set.
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    sweep_->setText(toQString(SaveSweep::watchedRule(settings.saveRetentionDays)));
    const auto at = std::find(playerRejoinModes.begin(), playerRejoinModes.end(), settings.liveRejoin);
    const QSignalBlocker quiet(rejoin_);
    // A mode missing from playerRejoinModes gives -1, which leaves the menu with no item chosen.
    rejoin_->setCurrentIndex(at == playerRejoinModes.end() ? -1 : static_cast<int>(at - playerRejoinModes.begin()));
}

}  // namespace telvane
