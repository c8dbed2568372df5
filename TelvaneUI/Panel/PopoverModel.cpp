/*
 * The panel's view model, exposing AppModel's state to QML and working out layout through
 * PopoverView. Most AppModel signals lead to refresh, which recomputes the warning, the fitted
 * height and, once a view has loaded, the section list, then emits layoutChanged. reportHeight
 * then pushes the fitted height to the app's actions. The model also runs the badge clock, the
 * removal confirmation, new groups, section reordering by drag, and moving the window by a grab.
 * The constructor wires everything, then calls wireAddBar, restyled and menuChanged, so the first
 * refresh already has a style and a collapse state.
 */
#include "TelvaneUI/Panel/PopoverModel.h"

#include <QCursor>
#include <QTimer>
#include <QWidget>

#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/DragLook.h"
#include "TelvaneCore/Tray/OverflowCategoryScroll.h"
#include "TelvaneCore/Tray/RemovalConfirmation.h"
#include "TelvaneCore/Tray/TrayStyleKey.h"
#include "TelvaneCore/Tray/TrayWarningLine.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/Screens.h"

namespace telvane {

// The add target starts at the live group's id, and now_ starts from the injected clock.
PopoverModel::PopoverModel(AppModel& model, std::function<Date()> clock, QObject* parent)
    : QObject(parent),
      model_(model),
      clockSource_(std::move(clock)),
      style_(this),
      sections_(model, this),
      clock_(clockSource_, this),
      menu_(model.menu()),
      history_(model.history()),
      addGroupId_(toQString(ChannelGroup::liveId)),
      now_(clockSource_()),
      versionLabel_(toQString(AppIdentity::versionLabel(nullptr))) {
    connect(&sections_, &SectionListModel::removeAsked, this, &PopoverModel::askRemove);
    connect(&sections_, &SectionListModel::cardDragActiveChanged, this, &PopoverModel::setReordering);
    // Clock ticks flow through setNow, which ignores ticks that carry the same time.
    connect(&clock_, &TrayClock::nowChanged, this, [this] { setNow(clock_.now()); });
    connect(&model_, &AppModel::menuChanged, this, &PopoverModel::menuChanged);
    connect(&model_, &AppModel::historyChanged, this, [this] {
        history_ = model_.history();
        refresh();
    });
    // The theme is resolved from the chosen theme, the dark choice and the desktop's darkness, and
    // the layout's preset is taken in that palette. layoutChanged is emitted even when update
    // found nothing new.
    const auto restyled = [this] {
        const AppSettings& settings = model_.settings();
        const ThemePalette& palette = ThemePalette::palette(
            ColorThemes::resolved(settings.colorTheme, settings.darkTheme, model_.systemIsDark()));
        style_.update(TrayStyleKey::panel(settings.trayLayout, palette), palette);
        emit layoutChanged();
    };
    // The quiet and tidy cards carry their theme's inks; a switch of the desktop's look repaints them.
    connect(&model_, &AppModel::systemIsDarkChanged, this, [this, restyled] {
        restyled();
        refresh();
    });
    // Settings can change the layout, so the height is reported again as well as refreshed.
    connect(&model_, &AppModel::settingsChanged, this, [this, restyled] {
        restyled();
        refresh();
        reportHeight();
    });
    // Each of these changes what the panel shows or how tall it may be, so each both refreshes and
    // reports the height.
    for (const auto signal :
         {&AppModel::networkOnlineChanged, &AppModel::playbackFailureChanged, &AppModel::keptFilesChanged,
          &AppModel::promosChanged, &AppModel::promoCollapsedChanged, &AppModel::trayScreenHeightChanged}) {
        connect(&model_, signal, this, [this] {
            refresh();
            reportHeight();
        });
    }
    connect(&model_, &AppModel::trayPinChanged, this, &PopoverModel::pinChanged);
    after = [this](double seconds, std::function<void()> step) {
        // Seconds become whole milliseconds, truncated: 0.25 gives 250. With this as the timer's
        // context, a step still pending when the model is destroyed never runs.
        QTimer::singleShot(static_cast<int>(seconds * 1000), this, std::move(step));
    };
    window.pointer = [] { return QCursor::pos(); };
    window.frame = [this] {
        const auto* host = qobject_cast<QWidget*>(this->parent());
        // A parent that is not a QWidget yields an empty frame.
        return host ? host->window()->frameGeometry() : QRect();
    };
    window.moveTo = [this](QPoint topLeft) {
        // Without a QWidget parent the move does nothing.
        if (auto* host = qobject_cast<QWidget*>(this->parent())) host->window()->move(topLeft);
    };
    window.space = [] { return Screens::space(); };
    window.displays = [] { return Screens::currentScreens(); };
    connect(&model_, &AppModel::trayVisibleChanged, this, [this] {
        // On showing, now_ is reset so cards start from the current time. On hiding, the promo
        // reveal is dropped, so a reveal lasts for one showing.
        if (model_.trayVisible()) {
            setNow(clockSource_());
        } else {
            promoRevealed_ = false;
        }
        // Live cards refresh their thumbnails only while the panel shows.
        refresh();
        syncClock();
    });
    wireAddBar();
    restyled();
    menuChanged();
}

// Built fresh on every call from the current state, so PopoverView never sees a stale snapshot.
PopoverView::Inputs PopoverModel::inputs() const {
    PopoverView::Inputs in;
    in.layout = model_.settings().trayLayout;
    in.viewport.collapsed = collapse_.collapsed;
    in.viewport.adding = adding_;
    in.viewport.addingGroup = addingCategory_;
    in.viewport.screenHeight = model_.trayScreenHeight();
    in.viewport.warning = warning_.has_value();
    in.hasPromoSlides = promoShown();
    in.promoCollapsed = model_.promoCollapsed();
    in.promoRevealed = promoRevealed_;
    in.searchResults = searchResultsHeight_;
    in.leastHeight = TrayHosting::minimumHeight;
    return in;
}

void PopoverModel::setSearchResultsHeight(double height) {
    // An equal height neither signals nor queues another refresh.
    if (height == searchResultsHeight_) return;
    searchResultsHeight_ = height;
    emit searchResultsHeightChanged();
    // After the view's binding has run: the new layout re-evaluates what it read.
    QMetaObject::invokeMethod(
        this,
        [this] {
            refresh();
            reportHeight();
        },
        Qt::QueuedConnection);
}

double PopoverModel::promoHeight() const { return PopoverView::promoHeight(menu_, inputs()); }

double PopoverModel::separatorPad() const { return PopoverView::separatorPad(style_.trayStyle().geometry); }

QString PopoverModel::warningText() const { return warning_ ? toQString(warning_->text()) : QString(); }

QString PopoverModel::warningHelp() const { return warning_ ? toQString(warning_->help()) : QString(); }

QString PopoverModel::warningSymbol() const {
    return warning_ ? toQString(TrayWarningLine::symbol(*warning_)) : QString();
}

QColor PopoverModel::warningInk() const {
    return warning_ ? qcolor(TrayWarningLine::ink(*warning_, style_.themePalette())) : QColor();
}

QString PopoverModel::confirmTitle() const {
    // With no removal pending the title is empty.
    if (!confirmHandle_) return {};
    return toQString(RemovalConfirmation::title(toStdString(*confirmHandle_)));
}

QString PopoverModel::confirmMessage() const {
    return toQString(RemovalConfirmation::message(AppIdentity::productName));
}

QString PopoverModel::draggingGroupId() const {
    const auto& id = groupDrag_.drag().draggingId();
    return id ? toQString(*id) : QString();
}

double PopoverModel::springSeconds() { return DragLook::springSeconds; }

bool PopoverModel::grabShowsOpenHand() const { return TrayGrab::showsOpenHand(model_.trayPin()); }

SectionListModel::Context PopoverModel::sectionContext() const {
    SectionListModel::Context context;
    context.collapsed = collapse_.collapsed;
    // Budgets come from the current inputs. Each displayed section gets its drag offset by its
    // position, and sections that are not springing are listed as still.
    context.budgets = PopoverView::sectionBudgets(menu_, inputs());
    context.draggingGroupId = groupDrag_.drag().draggingId();
    const auto shown = groupDrag_.displayedSections(menu_.sections);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string& id = shown[i].id();
        context.offsets[id] = groupDrag_.groupOffset(static_cast<long>(i), id);
        if (!groupDrag_.drag().springs(id)) context.still.insert(id);
    }
    context.nameStyle = model_.settings().nameStyle;
    context.layout = model_.settings().trayLayout;
    context.cards.now = now_;
    context.cards.menu = &menu_;
    context.cards.history = &history_;
    context.cards.nameStyle = model_.settings().nameStyle;
    context.cards.trayVisible = model_.trayVisible();
    context.cards.geometry = style_.trayStyle().geometry;
    context.cards.online = model_.networkOnline();
    context.cards.clock = clockSource_;
    // These wrappers check the hooks on every call, so they may be set after the context is built.
    // An unset hook answers false, and an unset after drops the step.
    context.cards.reduceMotion = [this] { return reduceMotion && reduceMotion(); };
    context.cards.holdsThumbnail = [this](const std::string& id) { return holdsThumbnail && holdsThumbnail(id); };
    context.cards.after = [this](double seconds, std::function<void()> step) {
        if (after) after(seconds, std::move(step));
    };
    return context;
}

void PopoverModel::menuChanged() {
    // The new collapse state is seeded from the menu and the previous state.
    collapse_ = PopoverView::seedCollapse(menu_, collapse_);
    refresh();
    reportHeight();
    syncClock();
}

void PopoverModel::refresh() {
    warning_ = TrayWarning::current(model_.networkOnline(), model_.playbackFailure(), model_.keptFiles());
    // The fitted height is computed even before a view loads, so reportHeight has a value to send.
    fittedHeight_ = PopoverView::fittedPanelHeight(menu_, inputs());
    // Sections and cards are for a view to lay out; until one loads only the height counts.
    if (viewLoaded_) sections_.setSections(groupDrag_.displayedSections(menu_.sections), sectionContext());
    emit layoutChanged();
}

void PopoverModel::setViewLoaded() {
    // Only the first call loads and refreshes. Later calls return at once.
    if (viewLoaded_) return;
    viewLoaded_ = true;
    refresh();
}

void PopoverModel::reportHeight() {
    // Nothing is reported when AppModel has no actions.
    if (auto actions = model_.actions()) actions->setTrayHeight(fittedHeight_);
}

void PopoverModel::syncClock() {
    // The cadence is reinstalled on each sync so it reads the current menu.
    clock_.cadence = [this](Date at) { return PopoverView::badgeCadence(menu_, at); };
    const bool wasRunning = clock_.isRunning();
    const bool needed = PopoverView::clockNeeded(model_.trayVisible(), reordering_, menu_);
    switch (PopoverView::syncClock(wasRunning, needed)) {
        case PopoverView::ClockStep::none: break;
        case PopoverView::ClockStep::stop: clock_.stop(); break;
        // A fresh start sets the clock's time first, while a restart keeps its time and only
        // reschedules.
        case PopoverView::ClockStep::start:
            clock_.setNow(clockSource_());
            clock_.schedule();
            break;
        case PopoverView::ClockStep::restart:
            clock_.stop();
            clock_.schedule();
            break;
    }
}

void PopoverModel::setNow(Date now) {
    if (now == now_) return;
    now_ = now;
    sections_.setNow(now);
    emit nowChanged();
}

void PopoverModel::setAdding(bool adding) {
    if (adding == adding_) return;
    adding_ = adding;
    // AppModel is told too, and its isAddingChanged makes the add bar retarget its group.
    model_.setIsAdding(adding);
    refresh();
    reportHeight();
}

void PopoverModel::setAddingCategory(bool adding) {
    if (adding == addingCategory_) return;
    addingCategory_ = adding;
    refresh();
    reportHeight();
}

void PopoverModel::setDraft(const QString& draft) {
    if (draft == draft_) return;
    draft_ = draft;
    emit draftChanged();
    addDraftChanged();
}

void PopoverModel::setCategoryDraft(const QString& draft) {
    if (draft == categoryDraft_) return;
    categoryDraft_ = draft;
    emit draftChanged();
}

void PopoverModel::setAddGroupId(const QString& id) {
    if (id == addGroupId_) return;
    addGroupId_ = id;
    emit draftChanged();
}

void PopoverModel::setReordering(bool reordering) {
    if (reordering == reordering_) return;
    reordering_ = reordering;
    emit reorderingChanged();
    syncClock();
}

void PopoverModel::toggleSection(const QString& id) {
    // The new collapsed set comes from PopoverView, given the id, the sections and the old set.
    collapse_.collapsed = PopoverView::toggleSection(toStdString(id), menu_.sections, collapse_.collapsed);
    refresh();
    reportHeight();
}

void PopoverModel::toggleAdding() { setAdding(!adding_); }

void PopoverModel::askRemove(const QString& handle) {
    // A second ask replaces any pending handle.
    confirmHandle_ = handle;
    emit confirmChanged();
}

void PopoverModel::cancelRemove() {
    confirmHandle_.reset();
    emit confirmChanged();
}

void PopoverModel::confirmRemove() {
    if (confirmHandle_) model_.removeChannel(toStdString(*confirmHandle_));
    // The pending handle is cleared afterwards in either case. With none pending, only the signal
    // goes out.
    cancelRemove();
}

void PopoverModel::confirmHide() {
    if (confirmHandle_) model_.setHidden(toStdString(*confirmHandle_), true);
    cancelRemove();
}

void PopoverModel::runSetup() {
    if (auto actions = model_.actions()) actions->showSetupWindow(false);
}

void PopoverModel::clearAlerts() {
    if (auto actions = model_.actions()) actions->clearAlerts();
}

void PopoverModel::openSettings() {
    if (auto actions = model_.actions()) actions->openSettingsWindow();
}

void PopoverModel::quit() {
    if (auto actions = model_.actions()) actions->quitApp();
}

void PopoverModel::tearOff() {
    if (auto actions = model_.actions()) actions->tearOffTray();
}

}  // namespace telvane

namespace telvane {

void PopoverModel::createGroup() {
    // The name is copied before the draft is cleared. An empty name is still passed to AppModel.
    const std::string name = toStdString(categoryDraft_);
    setCategoryDraft({});
    setAddingCategory(false);
    model_.addGroup(name);
}

void PopoverModel::cancelAddGroup() {
    setAddingCategory(false);
    setCategoryDraft({});
}

GroupDrag::Panel PopoverModel::dragPanel(const std::map<std::string, double>& budgets) const {
    // The geometry comes from the layout setting via TrayGeometry::of, not from the current style.
    return {menu_.sections, collapse_.collapsed, budgets, TrayGeometry::of(model_.settings().trayLayout)};
}

void PopoverModel::publishDrag(ReorderDrag::Redraw redraw) {
    // An instant redraw, or one under reduced motion, first publishes with animation off and
    // updates the sections. The flag then goes back on and is published again, so only this one
    // update skips animation.
    animates_ = redraw == ReorderDrag::Redraw::animated && !reduceMotion();
    emit dragChanged();
    if (viewLoaded_) sections_.setSections(groupDrag_.displayedSections(menu_.sections), sectionContext());
    if (!animates_) {
        animates_ = true;
        emit dragChanged();
    }
    // Reordering follows whether a drag is still active, which also starts or stops the clock.
    setReordering(groupDrag_.drag().isActive());
}

void PopoverModel::groupDragChanged(const QString& id, double translation) {
    const auto budgets = PopoverView::sectionBudgets(menu_, inputs());
    publishDrag(groupDrag_.changed(toStdString(id), translation, dragPanel(budgets)));
}

void PopoverModel::groupDragEnded() {
    const auto budgets = PopoverView::sectionBudgets(menu_, inputs());
    const auto drop = groupDrag_.ended(dragPanel(budgets));
    // A drop saves the new order now and settles after settleSeconds. settle accepts only its own
    // generation, so an older drop's timer cannot settle a newer drag.
    if (drop) {
        model_.setGroupOrder(drop->order);
        const int generation = drop->generation;
        after(TrayDragMotion::settleSeconds, [this, generation] {
            if (groupDrag_.settle(generation)) publishDrag(ReorderDrag::Redraw::instant);
        });
    }
    // The animated publish happens at once, whether or not there was a drop.
    publishDrag(ReorderDrag::Redraw::animated);
}

double PopoverModel::spring(double seconds) { return DragLook::springProgress(seconds); }

QVariantMap PopoverModel::scroller(double cap, double contentHeight, double minY) {
    const OverflowCategoryScroll::ScrollMetrics metrics{contentHeight, minY};
    const auto thin = OverflowCategoryScroll::indicator(cap, metrics);
    // The offset comes from the metrics, and the track and thumb come from the indicator for the
    // given cap.
    return {{"track", thin.track}, {"thumb", thin.thumb}, {"thumbY", thin.thumbY}, {"offset", metrics.offset()}};
}

// The pointer is converted from Qt's coordinates into the space the grab logic uses.
Point PopoverModel::grabPointer() const { return Screens::fromQt(window.space(), window.pointer()); }

void PopoverModel::grabPressed() {
    const Rect frame = Screens::fromQt(window.space(), window.frame());
    // A press sees the pin state, the pointer, the window frame, the displays and the time.
    applyGrab(grab_.press(model_.trayPin(), grabPointer(), frame, window.displays(), clockSource_()));
}

void PopoverModel::grabMoved() { applyGrab(grab_.dragged(grabPointer(), clockSource_())); }

void PopoverModel::grabReleased() { applyGrab(grab_.released(grabPointer())); }

void PopoverModel::applyGrab(const TrayGrab::Step& step) {
    // A tear-off is requested before any move. A step without an origin moves nothing.
    if (step.tearOff) tearOff();
    if (!step.windowOrigin) return;
    const QRect frame = window.frame();
    // The new rectangle keeps the current frame's size and takes only the origin from the step.
    const Rect moved{step.windowOrigin->x, step.windowOrigin->y, static_cast<double>(frame.width()),
                     static_cast<double>(frame.height())};
    window.moveTo(Screens::windowPosition(window.space(), moved));
}

}  // namespace telvane
