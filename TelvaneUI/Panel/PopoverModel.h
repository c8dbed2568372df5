#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Model/ScreenSpace.h"
#include "TelvaneCore/Tray/GroupDrag.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/PopoverView.h"
#include "TelvaneCore/Tray/TrayGrab.h"
#include "TelvaneCore/Tray/TrayWarning.h"
#include "TelvaneUI/AppModel/ChannelSearchModel.h"
#include "TelvaneUI/Panel/PanelStyle.h"
#include "TelvaneUI/Panel/SectionListModel.h"
#include "TelvaneUI/Panel/TrayClock.h"
#include "TelvaneUI/Promo/PromoBannerModel.h"

namespace telvane {

class AppModel;
class PromoArtLoader;

// The panel root's view state and everything it derives, for the QML root
// (PopoverView.qml): the warning, the sections or the empty state, the
// heights, the collapsed sections, the add and group drafts, the removal
// being confirmed and the panel clock. The rules are PopoverView's; this
// object keeps the state, calls them on the changes that matter and reports
// the fitted height to the controller.
class PopoverModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(telvane::PanelStyle* style READ style CONSTANT)
    Q_PROPERTY(telvane::SectionListModel* sections READ sections CONSTANT)
    Q_PROPERTY(double fittedHeight READ fittedHeight NOTIFY layoutChanged)
    Q_PROPERTY(double promoHeight READ promoHeight NOTIFY layoutChanged)
    Q_PROPERTY(double separatorPad READ separatorPad NOTIFY layoutChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY layoutChanged)
    Q_PROPERTY(bool hasWarning READ hasWarning NOTIFY layoutChanged)
    Q_PROPERTY(QString warningText READ warningText NOTIFY layoutChanged)
    Q_PROPERTY(QString warningHelp READ warningHelp NOTIFY layoutChanged)
    Q_PROPERTY(bool warningBlocked READ warningBlocked NOTIFY layoutChanged)
    Q_PROPERTY(QString warningSymbol READ warningSymbol NOTIFY layoutChanged)
    Q_PROPERTY(QColor warningInk READ warningInk NOTIFY layoutChanged)
    Q_PROPERTY(bool adding READ adding WRITE setAdding NOTIFY layoutChanged)
    Q_PROPERTY(bool addingCategory READ addingCategory WRITE setAddingCategory NOTIFY layoutChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(QString categoryDraft READ categoryDraft WRITE setCategoryDraft NOTIFY draftChanged)
    Q_PROPERTY(QString addGroupId READ addGroupId WRITE setAddGroupId NOTIFY draftChanged)
    Q_PROPERTY(telvane::ChannelSearchModel* channelSearch READ channelSearch CONSTANT)
    Q_PROPERTY(QVariantList addableGroups READ addableGroups NOTIFY addGroupsChanged)
    Q_PROPERTY(QString addGroupLabel READ addGroupLabel NOTIFY addGroupsChanged)
    Q_PROPERTY(int searchVisibleRows READ searchVisibleRows NOTIFY layoutChanged)
    Q_PROPERTY(QString confirmHandle READ confirmHandle NOTIFY confirmChanged)
    Q_PROPERTY(bool confirming READ confirming NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage CONSTANT)
    Q_PROPERTY(bool reordering READ reordering WRITE setReordering NOTIFY reorderingChanged)
    Q_PROPERTY(double now READ nowSeconds NOTIFY nowChanged)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)
    Q_PROPERTY(QString draggingGroupId READ draggingGroupId NOTIFY dragChanged)
    Q_PROPERTY(bool animates READ animates NOTIFY dragChanged)
    Q_PROPERTY(double springSeconds READ springSeconds CONSTANT)
    Q_PROPERTY(bool grabShowsOpenHand READ grabShowsOpenHand NOTIFY pinChanged)
    // The channel search's floating box, as tall as it shows (0 when hidden):
    // a panel too short to hold it above the add bar grows.
    Q_PROPERTY(double searchResultsHeight READ searchResultsHeight WRITE setSearchResultsHeight NOTIFY
                   searchResultsHeightChanged)

public:
    explicit PopoverModel(
        AppModel& model, std::function<Date()> clock = [] { return Date::now(); }, QObject* parent = nullptr);

    PanelStyle* style() { return &style_; }
    SectionListModel* sections() { return &sections_; }
    // A view is about to show the sections: from now on they follow the menu.
    void setViewLoaded();
    TrayClock& clock() { return clock_; }
    ChannelSearchModel* channelSearch() { return &channelSearch_; }

    double fittedHeight() const { return fittedHeight_; }
    double promoHeight() const;
    double separatorPad() const;
    bool empty() const { return menu_.sectionsAreEmpty(); }
    bool hasWarning() const { return warning_.has_value(); }
    QString warningText() const;
    QString warningHelp() const;
    bool warningBlocked() const { return warning_ && warning_->kind == TrayWarning::Kind::blocked; }
    QString warningSymbol() const;
    QColor warningInk() const;
    bool adding() const { return adding_; }
    bool addingCategory() const { return addingCategory_; }
    QString draft() const { return draft_; }
    QString categoryDraft() const { return categoryDraft_; }
    QString addGroupId() const { return addGroupId_; }
    // The add bar's group picker: one {id, label} per group a channel may join.
    QVariantList addableGroups() const;
    QString addGroupLabel() const;
    int searchVisibleRows() const;
    QString confirmHandle() const { return confirmHandle_.value_or(QString()); }
    bool confirming() const { return confirmHandle_.has_value(); }
    QString confirmTitle() const;
    QString confirmMessage() const;
    bool reordering() const { return reordering_; }
    double nowSeconds() const { return now_.secondsSinceReferenceDate; }
    Date now() const { return now_; }
    QString versionLabel() const { return versionLabel_; }
    const std::set<std::string>& collapsed() const { return collapse_.collapsed; }
    const PopoverView::Collapse& collapse() const { return collapse_; }
    QString draggingGroupId() const;
    const GroupDrag& groupDrag() const { return groupDrag_; }
    // Offsets change with the reorder spring, except in a redraw that must
    // not animate or while the system asks for reduced motion.
    bool animates() const { return animates_; }
    static double springSeconds();
    bool grabShowsOpenHand() const;
    double searchResultsHeight() const { return searchResultsHeight_; }
    void setSearchResultsHeight(double height);

    void setAdding(bool adding);
    void setAddingCategory(bool adding);
    void setDraft(const QString& draft);
    void setCategoryDraft(const QString& draft);
    void setAddGroupId(const QString& id);
    void setReordering(bool reordering);
    void setVersionLabel(QString label) { versionLabel_ = std::move(label); }

    Q_INVOKABLE void toggleSection(const QString& id);
    Q_INVOKABLE void toggleAdding();
    // The add bar's Return and "Add channel", its "Paste", and a ticked search result (PopoverModel+AddBar.cpp).
    Q_INVOKABLE void submitAdd();
    Q_INVOKABLE void pasteAndAdd();
    Q_INVOKABLE void followPick(int row);
    Q_INVOKABLE void askRemove(const QString& handle);
    Q_INVOKABLE void cancelRemove();
    Q_INVOKABLE void confirmRemove();
    Q_INVOKABLE void confirmHide();
    Q_INVOKABLE void runSetup();
    Q_INVOKABLE void clearAlerts();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void tearOff();
    Q_INVOKABLE void createGroup();
    Q_INVOKABLE void cancelAddGroup();

    // The handle of group `id` moved `translation` points from where it was
    // pressed; the release.
    Q_INVOKABLE void groupDragChanged(const QString& id, double translation);
    Q_INVOKABLE void groupDragEnded();

    // The grab strip behind the footer: a press, the pointer moving with the
    // button down, the release; the pointer is read from the window hooks.
    Q_INVOKABLE void grabPressed();
    Q_INVOKABLE void grabMoved();
    Q_INVOKABLE void grabReleased();

    // The reorder spring's progress `seconds` after it set off.
    Q_INVOKABLE static double spring(double seconds);
    // The overflow indicator of an area `cap` tall over content `contentHeight`
    // tall whose top stands at `minY`: track, thumb, thumbY, and the offset
    // the area reports.
    Q_INVOKABLE static QVariantMap scroller(double cap, double contentHeight, double minY);

    // Runs `step` after `seconds` on this thread: a group's or a card's drop settle.
    std::function<void(double seconds, std::function<void()> step)> after;

    // Whether the cards' thumbnail cache holds a video's picture; the host sets it.
    std::function<bool(const std::string& videoId)> holdsThumbnail;

    // Whether the system asks for reduced motion; read when an animation starts.
    std::function<bool()> reduceMotion = [] { return false; };

    // The window the grab strip moves and the pointer, in Qt's global
    // coordinates; by default the panel's own window and the mouse.
    struct Window {
        std::function<QPoint()> pointer;
        std::function<QRect()> frame;
        std::function<void(QPoint)> moveTo;
        std::function<ScreenSpace()> space;
        std::function<std::vector<DisplayInfo>()> displays;
    };
    Window window;

    // The rules' inputs as they stand.
    PopoverView::Inputs inputs() const;

signals:
    void layoutChanged();
    void draftChanged();
    void addGroupsChanged();
    void confirmChanged();
    void reorderingChanged();
    void nowChanged();
    void dragChanged();
    void pinChanged();
    void searchResultsHeightChanged();

private:
    void menuChanged();
    void refresh();
    void reportHeight();
    void syncClock();
    void setNow(Date now);
    SectionListModel::Context sectionContext() const;
    GroupDrag::Panel dragPanel(const std::map<std::string, double>& budgets) const;
    void publishDrag(ReorderDrag::Redraw redraw);
    Point grabPointer() const;
    void applyGrab(const TrayGrab::Step& step);
    void wireAddBar();
    void addDraftChanged();
    void retargetAddGroup();

    AppModel& model_;
    std::function<Date()> clockSource_;
    PanelStyle style_;
    SectionListModel sections_;
    bool viewLoaded_ = false;
    TrayClock clock_;
    const MenuModel& menu_;  // the app model's: a large roster's rows are kept once
    WatchHistory history_;
    std::optional<TrayWarning> warning_;
    PopoverView::Collapse collapse_;
    double fittedHeight_ = 0;
    bool adding_ = false;
    bool addingCategory_ = false;
    QString draft_;
    QString categoryDraft_;
    QString addGroupId_;
    std::optional<QString> confirmHandle_;
    bool reordering_ = false;
    bool promoRevealed_ = false;
    Date now_;
    QString versionLabel_;
    GroupDrag groupDrag_;
    bool animates_ = true;
    TrayGrab grab_;
    ChannelSearchModel channelSearch_{this};
    double searchResultsHeight_ = 0;

    // ---- The promotional banner and its strip (PopoverModel+Promo.cpp) ----
    Q_PROPERTY(telvane::PromoBannerModel* promo READ promo CONSTANT)
    Q_PROPERTY(bool promoShown READ promoShown NOTIFY layoutChanged)
    Q_PROPERTY(bool promoFolded READ promoFolded NOTIFY layoutChanged)

public:
    PromoBannerModel* promo() const;
    // There are slides: the banner is switched on and there are products.
    bool promoShown() const;
    // The strip shows instead of the banner.
    bool promoFolded() const;
    // Where the banner's art comes from; the controller's loader.
    void setPromoArt(std::shared_ptr<PromoArtLoader> art);
    // The strip's expand control and the banner's collapse control.
    Q_INVOKABLE void expandPromo();
    Q_INVOKABLE void collapsePromo();

private:
    struct PromoParts;
    struct PromoPartsDeleter {
        void operator()(PromoParts* parts) const;
    };
    std::unique_ptr<PromoParts, PromoPartsDeleter> makePromoParts();
    void syncPromo();
    std::unique_ptr<PromoParts, PromoPartsDeleter> promo_ = makePromoParts();
};

}  // namespace telvane
