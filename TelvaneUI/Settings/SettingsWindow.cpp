/*
 * Builds the settings window: a fixed-width sidebar list of pane rows under bold section headings,
 * beside a stacked widget that keeps each pane once it is built. showPane is the one path that
 * switches panes. It builds a pane on first use, selects the matching sidebar row with signals
 * blocked, sets the window title and, after construction, stores the pane's id in the defaults.
 * Sidebar changes and model requests both go through it, and a request is cleared once it is taken
 * or once the window is shown.
 */
#include "TelvaneUI/Settings/SettingsWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "TelvaneCore/Settings/SettingsPaneText.h"
#include "TelvaneCore/Support/UserDefaults.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/AboutPane.h"
#include "TelvaneUI/Settings/AccountPane.h"
#include "TelvaneUI/Settings/AdvancedPane.h"
#include "TelvaneUI/Settings/AlertsPane.h"
#include "TelvaneUI/Settings/AppearancePane.h"
#include "TelvaneUI/Settings/ChannelsPane.h"
#include "TelvaneUI/Settings/PlayerPane.h"
#include "TelvaneUI/Settings/PluginsPane.h"
#include "TelvaneUI/Settings/SavesPane.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/CloseKeys.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {
namespace {

// Item data role holding a pane's value. Heading rows carry none, which is how showPane tells them
// apart from pane rows.
constexpr int paneRole = Qt::UserRole + 1;

// The sidebar. Taking the focus with no current row, a list makes its first
// row current, which would replace a pane that has no row (Saves) by Channels.
class SettingsSidebar final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // With no current row, only the plain widget focus handling runs and the viewport repaints, so
    // no row becomes selected.
    void focusInEvent(QFocusEvent* event) override {
        if (currentItem() != nullptr) {
            QListWidget::focusInEvent(event);
            return;
        }
        QWidget::focusInEvent(event);
        viewport()->update();
    }
};

}  // namespace

SettingsWindow::SettingsWindow(AppModel& model, UserDefaults* defaults, QMenuBar* menuBar,
                               std::optional<SettingsPane> initialPane, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), defaults_(defaults) {
    setObjectName(QStringLiteral("settings.window"));
    setMinimumSize(minimumWidth, minimumHeight);
    resize(initialWidth, initialHeight);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, qcolor(SettingsPaneText::warning));
    tinted.setColor(QPalette::HighlightedText, Qt::black);  // amber is light in both themes
    setPalette(tinted);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (menuBar != nullptr) layout->setMenuBar(menuBar);
    // The window menu's Close holds Ctrl+W where the window has the menu.
    CloseKeys::install(this, [this] { model_.closeSettingsWindow(); });
    buildSidebar();
    layout->addWidget(sidebar_);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_, 1);

    // With no defaults there is no stored pane. initialSelection chooses among the pane passed in,
    // the model's request and the stored id.
    const std::optional<std::string> stored =
        defaults_ != nullptr ? defaults_->string(lastPaneKey) : std::optional<std::string>();
    showPane(SettingsPane::initialSelection(initialPane, model_.requestedSettingsPane(), stored));
    // Set only after the first showPane, so the pane picked during construction is not written
    // back to the defaults.
    remembers_ = true;
    sidebar_->setFocus();

    // Acts only when a request is set, so the clearing done in takeRequest leads to no further
    // work.
    connect(&model_, &AppModel::requestedSettingsPaneChanged, this, [this] {
        if (model_.requestedSettingsPane()) takeRequest();
    });
}

void SettingsWindow::buildSidebar() {
    sidebar_ = new SettingsSidebar(this);
    sidebar_->setObjectName(QStringLiteral("settings.sidebar"));
    sidebar_->setFixedWidth(sidebarWidth);
    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setIconSize(QSize(16, 16));
    sidebar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sidebar_->setTextElideMode(Qt::ElideRight);
    // The chosen row in the window's amber, its text dark enough to read on it in either look.
    sidebar_->setStyleSheet(QStringLiteral("QListWidget { padding: 8px 6px; } QListWidget::item { padding: 4px 6px; "
                                           "border-radius: 5px; } QListWidget::item:selected { background: %1; "
                                           "color: black; }")
                                .arg(qcolor(SettingsPaneText::warning).name()));
    const QColor tint = palette().color(QPalette::WindowText);
    bool first = true;
    for (const auto& section : SettingsPane::sidebar()) {
        // Every section after the first gets a heading row, and the first gets one only if it has
        // a title. A later untitled section gets an empty row that serves as a gap.
        if (!first || section.title) {
            auto* header = new QListWidgetItem(section.title ? toQString(*section.title) : QString(), sidebar_);
            // With no flags, headings cannot be selected or focused, and they carry no paneRole.
            header->setFlags(Qt::NoItemFlags);
            QFont font = sidebar_->font();
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 0.85);
            header->setFont(font);
            header->setForeground(palette().color(QPalette::PlaceholderText));
            header->setTextAlignment(Qt::AlignLeading | Qt::AlignBottom);
            // Air above each heading; a section without one is a gap alone.
            header->setSizeHint(QSize(0, section.title ? (first ? 22 : 30) : 14));
        }
        first = false;
        for (const SettingsPane pane : section.panes) {
            // Each pane row stores its pane value under paneRole, which the change handler and
            // showPane both read.
            auto* row = new QListWidgetItem(SymbolIcons::icon(pane.symbol(), tint), toQString(pane.title()), sidebar_);
            row->setData(paneRole, static_cast<int>(SettingsPane::Value(pane)));
        }
    }
    connect(sidebar_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item == nullptr) return;  // no selection writes nothing
        // The role's integer is turned back into a SettingsPane, and showing it also records the
        // choice.
        showPane(SettingsPane(static_cast<SettingsPane::Value>(item->data(paneRole).toInt())));
    });
}

void SettingsWindow::showPane(SettingsPane pane) {
    // This is also true on the very first call, when nothing is built yet, so the first pane
    // counts as a change even when it equals the default shown_.
    const bool changed = pane != shown_ || panes_.empty();
    shown_ = pane;
    // operator[] adds a null entry for an unbuilt pane, which makePane then fills, so each pane is
    // built once and stays in the stack.
    SettingsPaneView* view = panes_[pane];
    if (view == nullptr) {
        view = makePane(pane);
        panes_[pane] = view;
        stack_->addWidget(view);
    }
    stack_->setCurrentWidget(view);
    setWindowTitle(toQString(pane.title()));

    // The sidebar follows; a pane without a row leaves no row highlighted.
    const QSignalBlocker quiet(sidebar_);
    // Clearing first leaves no row selected for a pane with no row. The blocker keeps these
    // changes from calling showPane again through currentItemChanged.
    sidebar_->setCurrentItem(nullptr);
    for (int i = 0; i < sidebar_->count(); ++i) {
        QListWidgetItem* item = sidebar_->item(i);
        // Heading rows have no paneRole, so the isValid test skips them before the values are
        // compared.
        if (item->data(paneRole).isValid() &&
            item->data(paneRole).toInt() == static_cast<int>(SettingsPane::Value(pane))) {
            sidebar_->setCurrentItem(item);
        }
    }
    // The id is written only for a real change made after construction, and only when defaults
    // exist.
    if (remembers_ && changed && defaults_ != nullptr) defaults_->setString(lastPaneKey, pane.id());
}

// Uses find rather than [], so a lookup never adds a null entry for an unbuilt pane.
SettingsPaneView* SettingsWindow::paneView(SettingsPane pane) const {
    const auto found = panes_.find(pane);
    return found == panes_.end() ? nullptr : found->second;
}

SettingsPaneView* SettingsWindow::makePane(SettingsPane pane) {
    switch (static_cast<SettingsPane::Value>(pane)) {
        case SettingsPane::channels: return new ChannelsPane(model_, std::nullopt, stack_);
        case SettingsPane::account: return new AccountPane(model_, stack_);
        case SettingsPane::alerts: return new AlertsPane(model_, stack_);
        case SettingsPane::player: return new PlayerPane(model_, stack_);
        case SettingsPane::saves: return new SavesPane(model_, stack_);
        case SettingsPane::appearance: return new AppearancePane(model_, stack_);
        case SettingsPane::plugins: return new PluginsPane(model_, stack_);
        case SettingsPane::advanced: return new AdvancedPane(model_, stack_);
        case SettingsPane::about: return new AboutPane(model_, stack_);
    }
    // Reached only for a value outside the listed cases, which then shows About.
    return new AboutPane(model_, stack_);
}

// A request is shown and consumed.
void SettingsWindow::takeRequest() {
    const std::optional<SettingsPane> request = model_.requestedSettingsPane();
    if (!request) return;
    // Cleared before the pane is shown, so the same request is never taken twice.
    model_.setRequestedSettingsPane(std::nullopt);
    showPane(*request);
}

void SettingsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // What decided the first pane is used up.
    if (model_.requestedSettingsPane()) model_.setRequestedSettingsPane(std::nullopt);
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    // The callback runs before the base handling, for every close event that reaches the window.
    if (onClose) onClose();
    QWidget::closeEvent(event);
}

}  // namespace telvane
