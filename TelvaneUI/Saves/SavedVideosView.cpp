/*
 * Builds the saved-videos page inside a scroll area and redraws it whole: rebuild() drops the
 * current content widget and makes a new one from the model's saves, undo offer and retention
 * setting. The model's saves and undo signals lead straight to rebuild, and the dark-mode signal
 * leads there through applyLook, which first swaps the palette. A settings change only rewrites
 * the footer, which is found by its object name. Every button reaches the controller through
 * model_.actions() and does nothing when that yields nothing. The trash-watched button acts on its
 * second press, with confirmingTrashWatched_ kept across rebuilds so the new build shows the
 * confirming label.
 */
#include "TelvaneUI/Saves/SavedVideosView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "TelvaneCore/Saves/SaveFeature.h"
#include "TelvaneCore/Saves/SavedVideosTexts.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Saves/ElidedLabel.h"
#include "TelvaneUI/Saves/SavesRow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The window's accent: buttons and icons.
const QColor savesTint = QColor::fromRgbF(0.96f, 0.65f, 0.14f);
// Minimum width of the left-hand label in each labelled row. The label also takes the row's spare
// width, so the row's content stays pinned to the right edge.
constexpr int labelColumn = 140;

// Active and Inactive get the same roles, so the page looks the same when its window loses focus.
// Disabled gets only the roles set after the loop, with its text roles in the secondary colour.
// Roles set nowhere keep QPalette's defaults.
QPalette savesPalette(bool dark) {
    QPalette p;
    const QColor window = dark ? QColor(0x1f, 0x1f, 0x21) : QColor(0xf2, 0xf2, 0xf4);
    const QColor base = dark ? QColor(0x2c, 0x2c, 0x2f) : QColor(0xff, 0xff, 0xff);
    const QColor text = dark ? QColor(0xf2, 0xf2, 0xf4) : QColor(0x1d, 0x1d, 0x1f);
    const QColor secondary = dark ? QColor(0x9c, 0x9c, 0xa3) : QColor(0x6e, 0x6e, 0x73);
    const QColor button = dark ? QColor(0x3a, 0x3a, 0x3e) : QColor(0xf7, 0xf7, 0xf8);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, base);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Button, button);
        // secondaryLabel draws in this role, so every secondary line on the page follows this
        // colour.
        p.setColor(group, QPalette::PlaceholderText, secondary);
        // Mid is both SectionBox's border and the colour of the hairlines between its rows.
        p.setColor(group, QPalette::Mid, dark ? QColor(0x45, 0x45, 0x49) : QColor(0xdc, 0xdc, 0xe0));
        p.setColor(group, QPalette::Highlight, savesTint);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    p.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    p.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    p.setColor(QPalette::Disabled, QPalette::Text, secondary);
    p.setColor(QPalette::Disabled, QPalette::Button, button);
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    return p;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A bold secondary label at 90% of the inherited point size, for example 13 pt becomes 11.7 pt.
// The 12 px left indent matches the 12 px left margin of the rows inside the boxes.
QLabel* sectionHeader(std::string_view text, QWidget* parent) {
    auto* label = secondaryLabel(toQString(text), parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setContentsMargins(12, 0, 0, 0);
    return label;
}

// A rounded box on the window's ground, its rows split by hairlines.
class SectionBox : public QFrame {
public:
    // The background is not auto-filled because paintEvent draws the rounded box itself. The 2 px
    // top and bottom margins keep the first and last rows off the border, and the spacing is 0
    // because the hairlines separate the rows.
    explicit SectionBox(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("saves.section"));
        setAutoFillBackground(false);
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 2, 0, 2);
        layout_->setSpacing(0);
    }
    void add(QWidget* row) {
        // A hairline goes before every row except the first, so n rows give n-1 lines. For
        // example, three rows make five layout items.
        if (layout_->count() > 0) {
            auto* line = new QFrame(this);
            line->setFixedHeight(1);
            line->setAutoFillBackground(true);
            line->setBackgroundRole(QPalette::Mid);
            layout_->addWidget(line);
        }
        layout_->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(palette().color(QPalette::Base));
        // The rect is inset by half a pixel so the 1 px antialiased pen lands on whole pixels
        // instead of being smeared across two.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QVBoxLayout* layout_;
};

// A row of the folder section: a label on the left, its content on the right.
QWidget* labelledRow(QWidget* label, QWidget* content, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 8, 6);
    layout->setSpacing(8);
    label->setMinimumWidth(labelColumn);
    layout->addWidget(label, 1);
    layout->addWidget(content, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

// When watched saves go to the Trash, at the days the settings hold.
QString sweepFooter(const AppModel& model) {
    // Read from the current settings each time. Both rebuild and the settingsChanged handler call
    // this.
    return toQString(SavedVideosTexts::folderFooter(model.settings().saveRetentionDays));
}

QPushButton* pushButton(std::string_view text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(toQString(text), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // Room around the words: the style's own margin is tight.
    button->setMinimumWidth(button->sizeHint().width() + 16);
    return button;
}

}  // namespace

// The widget chain is this view, the outer layout, the scroll area, the page and then sections_.
// rebuild adds the single content_ widget into sections_. dayMonth_ is owned here and lent by
// reference to each SavesRow.
SavedVideosView::SavedVideosView(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(model), dayMonth_(std::make_unique<DayMonthFormat>()) {
    setObjectName(QStringLiteral("saves.view"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width and never scrolls sideways, so long titles in the rows
    // are elided instead.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    sections_ = new QVBoxLayout(page);
    sections_->setContentsMargins(20, 16, 20, 20);
    scroll->setWidget(page);
    connect(&model_, &AppModel::savesChanged, this, &SavedVideosView::rebuild);
    connect(&model_, &AppModel::undoableTrashChanged, this, &SavedVideosView::rebuild);
    // The footer tells the retention days set in Settings.
    connect(&model_, &AppModel::settingsChanged, this, [this] {
        // The footer is looked up rather than kept in a member because rebuild replaces it. The
        // old content is unparented at once, so findChild only reaches the current footer.
        if (auto* footer = findChild<QLabel*>(QStringLiteral("saves.footer"))) {
            footer->setText(sweepFooter(model_));
        }
    });
    connect(&model_, &AppModel::systemIsDarkChanged, this, &SavedVideosView::applyLook);
    // applyLook also does the first rebuild, so the page has content before it is first shown.
    applyLook();
}

SavedVideosView::~SavedVideosView() = default;

void SavedVideosView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only asks the controller to read the folder again. The page itself changes when the model's
    // signals arrive.
    if (auto actions = model_.actions()) actions->refreshSaves();
}

void SavedVideosView::applyLook() {
    setPalette(savesPalette(model_.systemIsDark()));
    setAutoFillBackground(true);
    rebuild();
}

void SavedVideosView::rebuild() {
    // On the first call there is no content yet. Later calls can run inside a click of the old
    // content's own button, as pressTrashWatched does.
    if (content_) {
        // Out of the tree at once, so nothing finds the old rows; deleted
        // later, as a button of it may be running its click.
        content_->hide();
        // setParent(nullptr) also takes the old widget out of sections_, so the layout holds one
        // content widget at a time.
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    // content_ must be set before the section builders run, because they parent their boxes to it.
    content_ = new QWidget(sections_->parentWidget());
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(sectionHeader(SavedVideosTexts::folderHeader, content_));
    layout->addWidget(folderSection());
    auto* footer = secondaryLabel(sweepFooter(model_), content_);
    footer->setObjectName(QStringLiteral("saves.footer"));
    footer->setWordWrap(true);
    footer->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(footer);
    layout->addSpacing(14);
    layout->addWidget(sectionHeader(SavedVideosTexts::filesHeader, content_));
    layout->addWidget(filesSection());
    // The stretch keeps both sections at the top when the list is short.
    layout->addStretch(1);
    sections_->addWidget(content_);
    // A child made after its window is on screen shows only when told.
    content_->show();
}

QWidget* SavedVideosView::folderSection() {
    auto* box = new SectionBox(content_);
    const auto& rows = model_.saves();

    // The summary under its label, the buttons beside: the row fits the window's smallest width.
    auto* folderLabel = new QWidget(box);
    auto* lines = new QVBoxLayout(folderLabel);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(new QLabel(toQString(SavedVideosTexts::inTheFolder), folderLabel));
    // The summary is computed from the whole list of rows the model holds now.
    auto* summary = secondaryLabel(toQString(SavedVideosTexts::summary(rows)), folderLabel);
    summary->setObjectName(QStringLiteral("saves.summary"));
    summary->setWordWrap(true);
    lines->addWidget(summary);
    auto* buttons = new QWidget(box);
    auto* buttonLine = new QHBoxLayout(buttons);
    buttonLine->setContentsMargins(0, 0, 0, 0);
    buttonLine->setSpacing(8);
    auto* refresh = pushButton(SavedVideosTexts::refresh, QStringLiteral("saves.refresh"), buttons);
    auto* showFolder = pushButton(SavedVideosTexts::showFolder, QStringLiteral("saves.showFolder"), buttons);
    buttonLine->addWidget(refresh);
    buttonLine->addWidget(showFolder);
    connect(refresh, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->refreshSaves();
    });
    connect(showFolder, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->revealDownloadsFolder();
    });
    box->add(labelledRow(folderLabel, buttons, box));

    // The button's label depends on both the confirming flag and the count of watched files. With
    // no watched files the button is disabled.
    const std::size_t watched = SavedFiles::watched(rows).size();
    auto* trashWatched = pushButton(SavedVideosTexts::trashWatchedLabel(confirmingTrashWatched_, watched),
                                    QStringLiteral("saves.trashWatched"), box);
    trashWatched->setEnabled(watched > 0);
    connect(trashWatched, &QPushButton::clicked, this, &SavedVideosView::pressTrashWatched);
    box->add(labelledRow(new QLabel(toQString(SavedVideosTexts::watchedFiles), box), trashWatched, box));

    // The undo row appears only while the model holds a title. ElideMiddle keeps both ends of a
    // long title visible.
    if (const auto& title = model_.undoableTrash()) {
        auto* label = new ElidedLabel(toQString(SavedVideosTexts::undoLabel(*title)), Qt::ElideMiddle, box);
        label->setObjectName(QStringLiteral("saves.undoLabel"));
        auto* undo = pushButton(SavedVideosTexts::undo, QStringLiteral("saves.undo"), box);
        connect(undo, &QPushButton::clicked, this, [this] {
            if (auto actions = model_.actions()) actions->undoLastTrash();
        });
        box->add(labelledRow(label, undo, box));
    }
    return box;
}

QWidget* SavedVideosView::filesSection() {
    auto* box = new SectionBox(content_);
    const auto& rows = model_.saves();
    // An empty list gets one wrapped label instead of rows. Its text depends on whether
    // SaveFeature is enabled.
    if (rows.empty()) {
        auto* empty = secondaryLabel(toQString(SavedVideosTexts::emptyList(SaveFeature::isEnabled)), box);
        empty->setObjectName(QStringLiteral("saves.empty"));
        empty->setWordWrap(true);
        empty->setContentsMargins(12, 10, 12, 10);
        box->add(empty);
        return box;
    }
    for (const auto& row : rows) {
        auto* view = new SavesRow(row, *dayMonth_, savesTint, box);
        // The path is copied, so each callback holds its own string and does not rely on the
        // model's list staying in place after a later change.
        const std::string path = row.path;
        view->onPlay = [this, path] {
            if (auto actions = model_.actions()) actions->playSavedFile(path);
        };
        view->onReveal = [this, path] {
            if (auto actions = model_.actions()) actions->revealSavedFile(path);
        };
        view->onTrash = [this, path] {
            if (auto actions = model_.actions()) actions->trashSavedFile(path);
        };
        box->add(view);
    }
    return box;
}

void SavedVideosView::pressTrashWatched() {
    // First press: the flag is set and the rebuild shows the confirming label, and nothing is
    // trashed yet.
    if (!confirmingTrashWatched_) {
        confirmingTrashWatched_ = true;
        rebuild();
        return;
    }
    // The flag is cleared before the action, so the next build shows the first-press label even
    // when there is no controller.
    confirmingTrashWatched_ = false;
    if (auto actions = model_.actions()) actions->trashWatchedSaves();
    rebuild();
}

}  // namespace telvane
