/*
 * Base for settings panes: a scroll area whose content widget tracks the width and stacks sections
 * in a vertical column above a trailing stretch. Each pane refreshes whenever the model's settings
 * change, and its edits change a copy of those settings before the copy goes back to the model.
 */
#include "TelvaneUI/Settings/SettingsPaneView.h"

#include <QVBoxLayout>

#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsSection.h"

namespace telvane {

SettingsPaneView::SettingsPaneView(AppModel& model, QWidget* parent) : QScrollArea(parent), model_(model) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("settings.paneContent"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 18, 20, 18);
    column_->setSpacing(20);
    column_->addStretch(1);
    setWidget(content);
    // The window's colour shows through, as in a grouped form.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    connect(&model_, &AppModel::settingsChanged, this, [this] { refresh(); });
}

void SettingsPaneView::addSection(SettingsSection* section) {
    section->setParent(widget());
    // Inserting at count() - 1 keeps the constructor's stretch last, so sections stay in the order
    // they were added and spare height collects below them.
    column_->insertWidget(column_->count() - 1, section);
}

void SettingsPaneView::edit(const std::function<void(AppSettings&)>& change) {
    AppSettings next = model_.settings();
    change(next);
    model_.setSettings(std::move(next));
    // The controller is told only when the model has actions, but the model holds the new settings
    // either way.
    if (auto actions = model_.actions()) actions->settingsChanged();
}

}  // namespace telvane
