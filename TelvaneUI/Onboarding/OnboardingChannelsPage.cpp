/*
 * Builds and runs the channel-picking page: a search card with its field and clear button, a
 * Select All box with a counter and an import button, a scrolling list card, and a footer. Typing,
 * Return, row presses and Select All only start or reset a search on search_, or change the
 * selection through model_.editSelection. refresh runs after each query change and each search
 * phase change. It rebuilds the list from ChannelsPageState::make, reuses the rows and headings
 * kept by key in rows_ and headings_, and deletes those whose key is gone. shown_ keeps the list
 * order that rows, headings and focusChain read back.
 */
#include "TelvaneUI/Onboarding/OnboardingChannelsPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"
#include "TelvaneUI/AppModel/ChannelSearchModel.h"
#include "TelvaneUI/Onboarding/ChannelChoiceRow.h"
#include "TelvaneUI/Onboarding/OnboardingStyle.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SubscriptionImportButton.h"

namespace telvane {

namespace {

// Renders one named glyph into a transparent 32 × 32 pixmap and wraps it as an icon, which the
// clear button shows at 14 × 14. painter.end() runs before the QIcon is made so the drawing is
// finished. A name that OnboardingGlyphs::paint does not know leaves the pixmap fully transparent.
QIcon glyphIcon(std::string_view name, const QColor& colour) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    OnboardingGlyphs::paint(painter, name, QRectF(0, 0, 32, 32), colour);
    painter.end();
    return QIcon(picture);
}

}  // namespace

// applyPalette runs last because it reaches into every widget made here, including add_ and
// status_ inside the search block; calling it earlier would dereference null members.
OnboardingChannelsPage::OnboardingChannelsPage(SetupModel& model, ChannelSearchModel& search, QWidget* parent)
    : QWidget(parent), model_(model), search_(search), palette_(ThemePalette::ember) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 26, 32, 4);
    layout->setSpacing(10);
    header_ = new OnboardingHeader(toQString(OnboardingTexts::channelsTitle),
                                   toQString(OnboardingTexts::channelsMessage), this);
    layout->addWidget(header_);

    // The card is the search field's visible frame, fixed at 30 high; the field inside has no
    // frame of its own.
    searchBar_ = new OnboardingCard(OnboardingCard::Fill::search, 8, this);
    searchBar_->setFixedHeight(30);
    auto* bar = new QHBoxLayout(searchBar_);
    bar->setContentsMargins(10, 0, 10, 0);
    bar->setSpacing(7);
    searchGlyph_ = new OnboardingGlyph("magnifyingglass", 14, 0, Qt::gray, searchBar_);  // the search bar's magnifier
    bar->addWidget(searchGlyph_);
    field_ = new QLineEdit(searchBar_);
    field_->setObjectName(QStringLiteral("setup.search"));
    field_->setFrame(false);
    field_->setFont(onboardingFont(13));
    field_->setPlaceholderText(toQString(OnboardingTexts::searchPlaceholder));
    // Turns off the macOS focus ring around the field, which would otherwise draw over the rounded
    // card.
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    bar->addWidget(field_, 1);
    // Shown only while state_.hasQuery, which refresh applies; a press clears the field, which
    // then flows through textChanged like any edit.
    clear_ = new QToolButton(searchBar_);
    clear_->setObjectName(QStringLiteral("setup.clearSearch"));
    clear_->setAccessibleName(toQString(OnboardingTexts::clearSearch));
    clear_->setAutoRaise(true);
    clear_->setIconSize(QSize(14, 14));
    clear_->setFocusPolicy(Qt::StrongFocus);
    bar->addWidget(clear_);
    layout->addWidget(searchBar_);

    auto* counterRow = new QHBoxLayout;
    counterRow->setSpacing(12);
    selectAll_ = new QCheckBox(toQString(OnboardingTexts::selectAll), this);
    selectAll_->setObjectName(QStringLiteral("setup.selectAll"));
    selectAll_->setFont(onboardingFont(12.5));
    // Tristate lets refresh show PartiallyChecked when only some channels are selected.
    selectAll_->setTristate(true);
    counterRow->addWidget(selectAll_);
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("setup.counter"));
    counter_->setFont(onboardingFont(12));
    counterRow->addWidget(counter_);
    counterRow->addStretch(1);
    // The press opens the subscription import only when model_.probe() yields something; otherwise
    // it does nothing. refresh shows or hides the button from state_.showsImport.
    import_ = new SubscriptionImportButton(
        [this] {
            if (auto probe = model_.probe()) probe->openSubscriptionImport();
        },
        this);
    import_->setObjectName(QStringLiteral("setup.import"));
    counterRow->addWidget(import_);
    layout->addLayout(counterRow);

    listFrame_ = new OnboardingCard(OnboardingCard::Fill::list, 10, this);
    auto* frameLayout = new QVBoxLayout(listFrame_);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    scroll_ = new QScrollArea(listFrame_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The rows take the focus, not the list around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    // Resizable with no horizontal bar, so listBody_ follows the viewport's width and the rows are
    // laid out to fit it.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // Made without a parent; scroll_->setWidget below reparents it into the scroll area, which
    // then owns it.
    listBody_ = new QWidget;
    listBody_->setAutoFillBackground(false);
    list_ = new QVBoxLayout(listBody_);
    list_->setContentsMargins(0, 6, 0, 18);
    list_->setSpacing(0);
    // This stretch is what refresh removes and re-adds at the end of each pass, so the rows stay
    // packed at the top of a short list.
    list_->addStretch(1);
    scroll_->setWidget(listBody_);
    frameLayout->addWidget(scroll_);
    layout->addWidget(listFrame_, 1);

    // A child of listBody_ but not yet in its layout; refresh inserts it after the channel rows
    // when state_.searchBlock asks for it, and keeps it hidden otherwise.
    searchBlock_ = new QWidget(listBody_);
    auto* block = new QVBoxLayout(searchBlock_);
    block->setContentsMargins(14, 10, 14, 10);
    block->setSpacing(8);
    // Made with an empty title; refresh sets its text from state_.addTitle each time the block
    // shows.
    add_ = new OnboardingButton(OnboardingButton::Kind::secondary, QString(), searchBlock_);
    add_->setObjectName(QStringLiteral("setup.add"));
    block->addWidget(add_, 0, Qt::AlignLeft);
    status_ = new QLabel(searchBlock_);
    status_->setObjectName(QStringLiteral("setup.searchStatus"));
    status_->setFont(onboardingFont(12));
    block->addWidget(status_);
    searchBlock_->hide();

    footer_ = new QLabel(toQString(OnboardingTexts::channelsFooter), this);
    footer_->setObjectName(QStringLiteral("setup.channelsFooter"));
    footer_->setFont(onboardingFont(11.5));
    footer_->setAlignment(Qt::AlignCenter);
    // Keeping its size while hidden means toggling footerVisible never hands the footer's height
    // to the list, so the list card does not jump.
    QSizePolicy keepsPlace = footer_->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    footer_->setSizePolicy(keepsPlace);
    layout->addWidget(footer_);

    // textChanged fires for programmatic changes too, so the clear button and the field_->clear()
    // after adding a typed channel also end in queryChanged and a refresh.
    connect(field_, &QLineEdit::textChanged, this, &OnboardingChannelsPage::queryChanged);
    connect(field_, &QLineEdit::returnPressed, this, &OnboardingChannelsPage::submitQuery);
    connect(clear_, &QToolButton::clicked, this, [this] { field_->clear(); });
    connect(add_, &QPushButton::clicked, this, &OnboardingChannelsPage::submitQuery);
    // Uses clicked, which setCheckState in refresh never emits. The target comes from
    // state_.selectAllTarget, not from the box, because a tristate box steps Unchecked,
    // PartiallyChecked, Checked in turn and would otherwise report partial.
    connect(selectAll_, &QCheckBox::clicked, this, [this] {
        const bool target = state_.selectAllTarget;
        model_.editSelection([target](OnboardingSelection& selection) { selection.setAll(target); });
    });
    // A finished or failed search changes the phase, and refresh then shows its results and status
    // line.
    connect(&search_, &ChannelSearchModel::phaseChanged, this, &OnboardingChannelsPage::refresh);
    applyPalette(ThemePalette::ember);
}

// The window's focus widget: keys reach it whenever the window has the keyboard.
bool OnboardingChannelsPage::searchHasFocus() const { return window()->focusWidget() == field_; }

// ChannelsPageState::resetsSearch decides from the selection and the query whether to drop the
// current search or send the raw text to search_. refresh runs either way, so the filtered starter
// list updates on every keystroke.
void OnboardingChannelsPage::queryChanged(const QString& text) {
    const std::string query = toStdString(text);
    if (ChannelsPageState::resetsSearch(model_.selection(), query)) {
        search_.reset();
    } else {
        search_.search(text);
    }
    refresh();
}

// Reached by Return in the field and by the add button. ChannelsPageState::submit classifies the
// text. For addTyped it adds submitted.text, the form submit returned, rather than the raw field
// text. Clearing the field afterwards then runs queryChanged and refresh through textChanged.
void OnboardingChannelsPage::submitQuery() {
    const auto submitted = ChannelsPageState::submit(toStdString(field_->text()));
    switch (submitted.kind) {
        case ChannelsPageState::Submit::Kind::nothing: return;
        case ChannelsPageState::Submit::Kind::search: search_.search(field_->text()); return;
        case ChannelsPageState::Submit::Kind::addTyped:
            model_.editSelection([&](OnboardingSelection& selection) { selection.addTyped(submitted.text); });
            field_->clear();
            return;
    }
}

// rows_[key] inserts a null QPointer for a new key, and a QPointer also turns null once its row is
// destroyed; either way a fresh row is made. The palette is applied here because applyPalette only
// reaches rows that already exist.
ChannelChoiceRow* OnboardingChannelsPage::rowFor(const std::string& key) {
    auto& row = rows_[key];
    if (!row) {
        row = new ChannelChoiceRow(listBody_);
        row->setObjectName(QStringLiteral("setup.row.") + toQString(key));
        row->applyPalette(palette_);
        ChannelChoiceRow* pressed = row;
        // The handler reads pressed->item() at press time, not a copy taken now, because refresh
        // calls setItem on the same row each pass and the item under a key can change.
        connect(row, &QAbstractButton::clicked, this, [this, pressed] {
            const ChannelChoiceItem item = pressed->item();
            // The "result:" prefix marks a search result made in refresh. A press on a result only
            // adds its pick and never removes it, and a result without a pick does nothing.
            if (item.key.starts_with("result:")) {
                if (item.pick) {
                    model_.editSelection([&](OnboardingSelection& selection) { selection.addPick(*item.pick); });
                }
                return;
            }
            // Every other row flips through ChannelsPageState::toggle, which decides what a press
            // on this item means for the selection.
            model_.editSelection([&](OnboardingSelection& selection) { ChannelsPageState::toggle(selection, item); });
        });
    }
    return row;
}

// Made the same way as rowFor, by key with reuse. Only font, margins and colour are set here;
// refresh sets the text on every pass.
QLabel* OnboardingChannelsPage::headingFor(const std::string& key) {
    auto& heading = headings_[key];
    if (!heading) {
        heading = new QLabel(listBody_);
        QFont font = onboardingFont(10, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        heading->setFont(font);
        heading->setContentsMargins(14, 10, 14, 4);
        paintLabel(heading, palette_.textLabel);
    }
    return heading;
}

void OnboardingChannelsPage::refresh() {
    const std::string query = toStdString(field_->text());
    // Everything below reads state_, so this line must come first. The signedIn input is also what
    // decides showsImport.
    state_ = ChannelsPageState::make(model_.selection(), query, model_.inputs().signedIn);

    // The list, in order, reusing the rows and headings already made.
    QList<QPointer<QWidget>> next;
    // keys collects every key shown in this pass, search results included; afterwards, any row or
    // heading whose key is missing from it is removed.
    std::set<std::string> keys;
    for (const auto& item : state_.items) {
        keys.insert(item.key);
        if (item.kind == ChannelChoiceItem::Kind::heading) {
            QLabel* heading = headingFor(item.key);
            heading->setText(toQString(item.title));
            next << heading;
            continue;
        }
        ChannelChoiceRow* row = rowFor(item.key);
        row->setItem(item);
        next << row;
    }
    using Block = ChannelsPageState::SearchBlock;
    // With a block, add_ shows only for addButton and the status line only for results with text,
    // so the block can show just the button, just the status, or neither child while still taking
    // its margins.
    if (state_.searchBlock != Block::none) {
        add_->setVisible(state_.searchBlock == Block::addButton);
        add_->setText(toQString(state_.addTitle));
        add_->updateGeometry();
        const auto& phase = search_.state().phase();
        status_->setText(toQString(phase.statusLine()));
        status_->setVisible(state_.searchBlock == Block::results && !status_->text().isEmpty());
        next << searchBlock_;
        // Result rows appear only once the phase is found. Each gets the key "result:" plus its
        // channel id; a pick with id abc becomes "result:abc", which is the prefix rowFor's
        // handler checks.
        if (state_.searchBlock == Block::results && phase.kind == ChannelSearchPhase::Kind::found) {
            int index = 0;
            for (const auto& pick : phase.picks) {
                ChannelChoiceItem result;
                result.kind = ChannelChoiceItem::Kind::picked;
                result.key = "result:" + pick.channelId;
                result.title = pick.title;
                // The handle line falls back from detail to displayHandle to an empty string.
                result.handle = pick.detail.value_or(pick.displayHandle().value_or(""));
                result.initials = OnboardingTexts::initials(pick.title);
                // A result ticked here shows as followed.
                result.ticked = model_.selection().isTicked(pick);
                // A result already in the selection is both ticked and locked.
                result.locked = result.ticked;
                result.pick = pick;
                keys.insert(result.key);
                ChannelChoiceRow* row = rowFor(result.key);
                row->setItem(result);
                // index counts the picks in order, so the nth pick reads row n of search_ for its
                // AvatarRole image.
                row->setAvatar(search_.data(search_.index(index), ChannelSearchModel::AvatarRole).value<QImage>());
                next << row;
                ++index;
            }
        }
    }
    while (list_->count() > 0) delete list_->takeAt(0);
    for (const auto& widget : next) {
        list_->addWidget(widget);
        // show() is needed for widgets made after the page was shown and for the search block,
        // which starts hidden.
        widget->show();
    }
    list_->addStretch(1);
    // A search block dropped from the layout is still a child of listBody_, so it must be hidden
    // or it would stay drawn at its old place.
    if (!next.contains(searchBlock_)) searchBlock_->hide();
    // What left the list goes at once from the screen, later from memory.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (!keys.contains(it->first)) {
            if (it->second) {
                it->second->hide();
                it->second->deleteLater();
            }
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    // Headings whose key left the list go the same way as rows.
    for (auto it = headings_.begin(); it != headings_.end();) {
        if (!keys.contains(it->first)) {
            if (it->second) {
                it->second->hide();
                it->second->deleteLater();
            }
            it = headings_.erase(it);
        } else {
            ++it;
        }
    }
    // shown_ is what rows(), headings() and focusChain() read, so it changes only after the layout
    // matches next.
    shown_ = next;

    clear_->setVisible(state_.hasQuery);
    // Blocks the box's signals while it mirrors state_; this is safe to do because user intent
    // arrives only through clicked.
    const QSignalBlocker quiet(selectAll_);
    selectAll_->setCheckState(state_.selectAll == SelectAllState::all    ? Qt::Checked
                              : state_.selectAll == SelectAllState::some ? Qt::PartiallyChecked
                                                                         : Qt::Unchecked);
    selectAll_->setEnabled(state_.selectAllEnabled);
    counter_->setText(toQString(state_.counter));
    import_->setVisible(state_.showsImport);
    footer_->setVisible(state_.footerVisible);
}

// Only widgets inside the list body are scrolled to; with zero margins the widget is brought just
// inside the viewport.
void OnboardingChannelsPage::reveal(QWidget* widget) {
    if (widget != nullptr && listBody_->isAncestorOf(widget)) scroll_->ensureWidgetVisible(widget, 0, 0);
}

// The fixed controls come first, then the list in display order. The search block contributes only
// add_, headings are skipped, and a null QPointer is passed over.
QList<QWidget*> OnboardingChannelsPage::focusChain() const {
    QList<QWidget*> chain{field_, clear_, selectAll_, import_};
    for (const auto& widget : shown_) {
        if (!widget) continue;
        if (widget == searchBlock_) {
            chain << add_;
        } else if (qobject_cast<ChannelChoiceRow*>(widget.data()) != nullptr) {
            chain << widget.data();
        }
    }
    return chain;
}

// qobject_cast yields null for headings, the search block and destroyed widgets, so only channel
// and result rows come out, in list order.
QList<ChannelChoiceRow*> OnboardingChannelsPage::rows() const {
    QList<ChannelChoiceRow*> out;
    for (const auto& widget : shown_) {
        if (auto* row = qobject_cast<ChannelChoiceRow*>(widget.data())) out << row;
    }
    return out;
}

// Any label in shown_ other than the search block is a heading made by headingFor.
QList<QLabel*> OnboardingChannelsPage::headings() const {
    QList<QLabel*> out;
    for (const auto& widget : shown_) {
        auto* label = qobject_cast<QLabel*>(widget.data());
        if (label != nullptr && widget != searchBlock_) out << label;
    }
    return out;
}

// palette_ is stored first so rows and headings made later by rowFor and headingFor pick it up.
// The loops then recolour the ones that already exist.
void OnboardingChannelsPage::applyPalette(const ThemePalette& palette) {
    palette_ = palette;
    header_->applyPalette(palette);
    searchBar_->applyPalette(palette);
    listFrame_->applyPalette(palette);
    searchGlyph_->setColour(qcolor(palette.textDim));
    QPalette fieldPalette = field_->palette();
    // A transparent base lets the search card's fill show through the field.
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    fieldPalette.setColor(QPalette::Text, qcolor(palette.textPrimary));
    fieldPalette.setColor(QPalette::PlaceholderText, qcolor(palette.textDim));
    field_->setPalette(fieldPalette);
    // The icon's colour is baked into its pixmap, so it is re-rendered for each palette.
    clear_->setIcon(glyphIcon("xmark.circle.fill", qcolor(palette.textDim)));
    paintLabel(selectAll_, palette.textPrimary);
    paintLabel(counter_, palette.textSecondary);
    paintLabel(footer_, palette.textDim);
    paintLabel(status_, palette.textSecondary);
    // The import button takes its colour from the Link role, set here to the accent.
    QPalette link = import_->palette();
    link.setColor(QPalette::Link, qcolor(palette.accent));
    import_->setPalette(link);
    add_->applyPalette(palette);
    for (auto& [key, row] : rows_) {
        if (row) row->applyPalette(palette);
    }
    for (auto& [key, heading] : headings_) {
        if (heading) paintLabel(heading, palette.textLabel);
    }
}

}  // namespace telvane
