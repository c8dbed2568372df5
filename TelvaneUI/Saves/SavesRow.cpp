/*
 * Builds the widget for one saved file: a title line and a smaller detail line on the left, and
 * play, reveal and trash icon buttons on the right. Each button forwards its click to the public
 * std::function member of the same purpose, which the owner sets after construction. An unset
 * member makes the click do nothing. Play is enabled only when LocalCopies finds a video id in the
 * file's path.
 */
#include "TelvaneUI/Saves/SavesRow.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "TelvaneCore/Model/SavedFileName.h"
#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Saves/SavedVideosTexts.h"
#include "TelvaneUI/Saves/ElidedLabel.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {

namespace {

constexpr int rowIconSize = 16;

// The help text serves as both the tooltip and the accessible name. autoRaise keeps the button
// flat until it is hovered.
QToolButton* iconButton(std::string_view symbol, std::string_view help, const QString& name, const QColor& tint,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(SymbolIcons::icon(symbol, tint));
    button->setIconSize(QSize(rowIconSize, rowIconSize));
    button->setAutoRaise(true);
    button->setToolTip(toQString(help));
    button->setAccessibleName(toQString(help));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

SavesRow::SavesRow(const SavedFiles::Row& row, const DayMonthFormat& dayMonth, const QColor& tint, QWidget* parent)
    : QWidget(parent), row_(row), canPlay_(LocalCopies::videoId(row.path).has_value()) {
    setObjectName(QStringLiteral("saves.row"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->setSpacing(10);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    // A row with an empty title shows the last component of its path instead.
    auto* title = new ElidedLabel(toQString(row.title.empty() ? SavedFileName::lastComponent(row.path) : row.title),
                                  Qt::ElideRight, this);
    title->setObjectName(QStringLiteral("saves.row.title"));
    auto* detail = new ElidedLabel(toQString(SavedVideosTexts::detail(row, dayMonth)), Qt::ElideRight, this);
    detail->setObjectName(QStringLiteral("saves.row.detail"));
    detail->setForegroundRole(QPalette::PlaceholderText);
    QFont small = detail->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    detail->setFont(small);
    lines->addWidget(title);
    lines->addWidget(detail);
    // Stretch 1 gives the text column the spare width, so the buttons keep their size and long
    // text is elided.
    layout->addLayout(lines, 1);

    // A disabled play button's tooltip gives the cannot-play text instead of the play text.
    play_ = iconButton("play.fill", canPlay_ ? SavedVideosTexts::play : SavedVideosTexts::cannotPlay,
                       QStringLiteral("saves.row.play"), tint, this);
    play_->setEnabled(canPlay_);
    auto* reveal =
        iconButton("magnifyingglass", SavedVideosTexts::reveal, QStringLiteral("saves.row.reveal"), tint, this);
    auto* trash = iconButton("trash", SavedVideosTexts::trash, QStringLiteral("saves.row.trash"), tint, this);
    for (QToolButton* button : {play_, reveal, trash}) layout->addWidget(button, 0, Qt::AlignVCenter);
    // The member is checked on every click, so a callback set or replaced after construction is
    // the one that runs.
    connect(play_, &QToolButton::clicked, this, [this] {
        if (onPlay) onPlay();
    });
    connect(reveal, &QToolButton::clicked, this, [this] {
        if (onReveal) onReveal();
    });
    connect(trash, &QToolButton::clicked, this, [this] {
        if (onTrash) onTrash();
    });
}

}  // namespace telvane
