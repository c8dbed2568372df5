#pragma once

#include <map>
#include <set>
#include <string>

#include <QPointer>
#include <QWidget>

#include "TelvaneCore/Onboarding/ChannelsPageState.h"
#include "TelvaneCore/Onboarding/SetupModel.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace telvane {

class ChannelChoiceRow;
class ChannelSearchModel;
class OnboardingButton;
class OnboardingCard;
class OnboardingGlyph;
class OnboardingHeader;

// The "Pick your channels" page: the starter sections with their ticks, a
// field that filters them as the user types, searches the site when no
// starter matches and adds a pasted @handle or channel link under ADDED,
// Select All with its counter, and the subscription import when signed in.
// It only edits the setup model's selection; what it shows is
// ChannelsPageState's. Rows are kept by their key, so a press keeps the
// keyboard focus on its row.
class OnboardingChannelsPage : public QWidget {
    Q_OBJECT

public:
    OnboardingChannelsPage(SetupModel& model, ChannelSearchModel& search, QWidget* parent = nullptr);

    void refresh();
    void applyPalette(const ThemePalette& palette);
    // Return goes to the field while it has the focus.
    bool searchHasFocus() const;
    // The page's controls in keyboard order, for the frame's tab chain.
    QList<QWidget*> focusChain() const;
    // Scrolls the list so a row that takes the focus shows.
    void reveal(QWidget* widget);

    QLineEdit* field() const { return field_; }
    QToolButton* clearButton() const { return clear_; }
    QCheckBox* selectAllBox() const { return selectAll_; }
    QLabel* counterLabel() const { return counter_; }
    QPushButton* importButton() const { return import_; }
    OnboardingButton* addButton() const { return add_; }
    QLabel* statusLine() const { return status_; }
    QLabel* footer() const { return footer_; }
    // The rows shown, list order: channel rows and search results.
    QList<ChannelChoiceRow*> rows() const;
    QList<QLabel*> headings() const;
    const ChannelsPageState& state() const { return state_; }

private:
    void queryChanged(const QString& text);
    void submitQuery();
    ChannelChoiceRow* rowFor(const std::string& key);
    QLabel* headingFor(const std::string& key);

    SetupModel& model_;
    ChannelSearchModel& search_;
    ThemePalette palette_;
    ChannelsPageState state_;
    OnboardingHeader* header_ = nullptr;
    OnboardingCard* searchBar_ = nullptr;
    OnboardingGlyph* searchGlyph_ = nullptr;
    QLineEdit* field_ = nullptr;
    QToolButton* clear_ = nullptr;
    QCheckBox* selectAll_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* import_ = nullptr;
    OnboardingCard* listFrame_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* listBody_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QWidget* searchBlock_ = nullptr;
    OnboardingButton* add_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* footer_ = nullptr;
    std::map<std::string, QPointer<ChannelChoiceRow>> rows_;
    std::map<std::string, QPointer<QLabel>> headings_;
    QList<QPointer<QWidget>> shown_;  // list order
};

}  // namespace telvane
