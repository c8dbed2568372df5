/*
 * Builds one row in the Channels list: a custom-painted name line that stretches, and a tool
 * button that opens a menu. The name line draws name and subtitle as one string, elided at its
 * end, and switches colour where the name stops. The menu is built once, from the channel and
 * groups passed to the constructor. Its actions capture the channel's handle and the values they
 * need by value, then call AppModel setters. Check marks and the hide/show title show the state at
 * build time.
 */
#include "TelvaneUI/Settings/ChannelSettingsRow.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "TelvaneCore/Settings/ChannelsPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {
namespace {

// The name, then three spaces and the subtitle in the secondary colour, on
// one line cut at its end.
class ChannelNameLine final : public QWidget {
public:
    ChannelNameLine(QString name, QString subtitle, QWidget* parent)
        : QWidget(parent), name_(std::move(name)), subtitle_(std::move(subtitle)) {
        // A horizontal policy of Ignored lets the layout give the line less than its text width;
        // paintEvent elides the text to whatever width it gets.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAccessibleName(name_);
        setAccessibleDescription(subtitle_);
    }

    // The preferred width fits the full text, while the minimum width is 0, so the line can shrink
    // as far as the row needs.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(whole()), fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        // Name, gap and subtitle are elided as one string, so the ellipsis falls in the subtitle
        // when that is enough and cuts into the name only when it must.
        const QString shown = metrics.elidedText(whole(), Qt::ElideRight, width());
        // The text is centred vertically; with height 20, font height 16 and ascent 12, the
        // baseline is 2 + 12 = 14.
        const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        // The first name_.size() characters are drawn in the text colour. If elision cut into the
        // name, e.g. "Alpha" shown as "Alp…", then first is the whole shown string.
        const QString first = shown.left(name_.size());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint(0, baseline), first);
        // Nothing remains past the name, so no secondary colour is needed.
        if (shown.size() <= first.size()) return;
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // The rest, the three-space gap included, starts where the name's advance ends.
        painter.drawText(QPoint(metrics.horizontalAdvance(first), baseline), shown.mid(first.size()));
    }

private:
    // Without a subtitle the line is just the name, with no trailing spaces.
    QString whole() const { return subtitle_.isEmpty() ? name_ : name_ + QStringLiteral("   ") + subtitle_; }

    QString name_;
    QString subtitle_;
};

}  // namespace

ChannelSettingsRow::ChannelSettingsRow(const FollowedChannel& channel, const std::vector<ChannelGroup>& groups,
                                       AppModel& model, QWidget* parent)
    : QWidget(parent), channel_(channel), model_(model) {
    setObjectName(QStringLiteral("channels.row.") + toQString(channel.id()));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* name = new ChannelNameLine(toQString(channel.displayName()),
                                     toQString(ChannelsPaneText::subtitle(channel, groups)), this);
    name->setObjectName(QStringLiteral("channels.rowName"));
    line->addWidget(name, 1);
    setToolTip(toQString(ChannelsPaneText::rowHelp(channel, groups)));

    more_ = new QToolButton(this);
    more_->setObjectName(QStringLiteral("channels.more"));
    // The icon is tinted once, with the window text colour the row has at construction.
    more_->setIcon(SymbolIcons::icon("ellipsis.circle", palette().color(QPalette::WindowText)));
    more_->setIconSize(QSize(16, 16));
    more_->setAutoRaise(true);
    // InstantPopup opens the menu on the first click, instead of the button acting on its own.
    more_->setPopupMode(QToolButton::InstantPopup);
    // Hides the menu arrow that InstantPopup would otherwise draw.
    more_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    more_->setAccessibleName(toQString(ChannelsPaneText::menuName(channel)));
    more_->setToolTip(QStringLiteral("Move to another group, file episodes in a second group, or hide from the tray"));
    line->addWidget(more_, 0, Qt::AlignVCenter);
    buildMenu(groups);
}

void ChannelSettingsRow::buildMenu(const std::vector<ChannelGroup>& groups) {
    auto* menu = new QMenu(more_);
    // The handle is copied, so every lambda below owns its own copy.
    const std::string handle = channel_.handle;

    // The current choice is marked; choosing it again asks nothing new of the controller but is harmless.
    QMenu* moveTo = menu->addMenu(QStringLiteral("Move To"));
    moveTo->setObjectName(QStringLiteral("channels.moveTo"));
    // An action group is exclusive by default, so only one target can show a check.
    auto* moves = new QActionGroup(moveTo);
    const std::string shownIn = ChannelsPaneText::paneGroupId(channel_, groups);
    for (const ChannelGroup& group : ChannelsPaneText::moveTargets(channel_, groups)) {
        QAction* item = moveTo->addAction(toQString(group.label));
        item->setObjectName(QStringLiteral("channels.moveTo.") + toQString(group.id));
        item->setCheckable(true);
        // The check follows paneGroupId, the group the pane lists this channel under.
        item->setChecked(group.id == shownIn);
        moves->addAction(item);
        connect(item, &QAction::triggered, this, [this, handle, id = group.id] { model_.setGroup(handle, id); });
    }

    const auto episodeTargets = ChannelsPaneText::episodeTargets(channel_, groups);
    // The episodes submenu appears only when there is at least one group to file episodes in.
    if (!episodeTargets.empty()) {
        QMenu* filing = menu->addMenu(QStringLiteral("Also File Episodes In"));
        filing->setObjectName(QStringLiteral("channels.episodesIn"));
        auto* choices = new QActionGroup(filing);
        QAction* nowhere = filing->addAction(QStringLiteral("Nowhere"));
        nowhere->setObjectName(QStringLiteral("channels.episodesIn.nowhere"));
        nowhere->setCheckable(true);
        // "Nowhere" is checked when the channel has no episodes group; choosing it sends
        // std::nullopt.
        nowhere->setChecked(!channel_.episodesGroupId);
        choices->addAction(nowhere);
        connect(nowhere, &QAction::triggered, this, [this, handle] { model_.setEpisodesGroup(handle, std::nullopt); });
        for (const ChannelGroup& group : episodeTargets) {
            QAction* item = filing->addAction(toQString(group.label));
            item->setObjectName(QStringLiteral("channels.episodesIn.") + toQString(group.id));
            item->setCheckable(true);
            // Compares the optional with the id; an empty optional matches no group.
            item->setChecked(channel_.episodesGroupId == group.id);
            choices->addAction(item);
            connect(item, &QAction::triggered, this,
                    [this, handle, id = group.id] { model_.setEpisodesGroup(handle, id); });
        }
    }

    menu->addSeparator();
    QAction* hide = menu->addAction(toQString(ChannelsPaneText::hiddenToggleTitle(channel_.hidden)));
    hide->setObjectName(QStringLiteral("channels.hiddenToggle"));
    connect(hide, &QAction::triggered, this,
            [this, handle, hidden = channel_.hidden] { model_.setHidden(handle, !hidden); });
    // The menu's parent is more_, so it goes away with the button.
    more_->setMenu(menu);
}

}  // namespace telvane
