/*
 * Keeps one list row per menu section, keyed by group id, each owning a CardListModel for its
 * cards. setSections works out remove, insert and move steps from the current ids to the new ones
 * and reports each with the matching begin/end pair, so QML delegates survive reorders instead of
 * being rebuilt. It then refreshes every row's section and cards. data derives header, budget and
 * card-stack values on every read from the stored section and the shared Context, so a context
 * change needs only dataChanged.
 */
#include "TelvaneUI/Panel/SectionListModel.h"

#include "TelvaneCore/Tray/KeyedListBuilder.h"
#include "TelvaneCore/Tray/PopoverView.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// Any kind not listed, classic included, is reported as "classic".
QString headerKindName(GroupSectionView::HeaderKind kind) {
    switch (kind) {
        case GroupSectionView::HeaderKind::tidy: return QStringLiteral("tidy");
        case GroupSectionView::HeaderKind::quiet: return QStringLiteral("quiet");
        case GroupSectionView::HeaderKind::classic: break;
    }
    return QStringLiteral("classic");
}

}  // namespace

SectionListModel::SectionListModel(AppModel& model, QObject* parent) : QAbstractListModel(parent), model_(model) {}

int SectionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QHash<int, QByteArray> SectionListModel::roleNames() const {
    return {{IdRole, "sectionId"},       {TitleRole, "title"},          {CountRole, "count"},
            {AlertsOffRole, "alertsOff"}, {CollapsedRole, "collapsed"},  {OpenRole, "open"},
            {MovableRole, "movable"},     {DraggingRole, "dragging"},    {HeaderKindRole, "headerKind"},
            {BodyBudgetRole, "bodyBudget"}, {StackHeightRole, "stackHeight"}, {AllottedRole, "allotted"},
            {ScrollsRole, "scrolls"},     {OffsetRole, "groupOffset"},   {CardsRole, "cards"},
            {SpringsRole, "springs"}};
}

QVariant SectionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= items_.size()) return {};
    const Item& item = items_[static_cast<std::size_t>(index.row())];
    // Collapse and dragging are worked out from the context on each read, not stored per row.
    const bool collapsed = context_.collapsed.contains(item.id);
    const bool dragging = context_.draggingGroupId == item.id;
    const TrayGeometry& geometry = context_.cards.geometry;
    switch (role) {
        case IdRole: return toQString(item.id);
        case TitleRole:
        case CountRole:
        case AlertsOffRole:
        case CollapsedRole:
        case MovableRole:
        case HeaderKindRole: {
            // Six roles share one header computation, so each of those reads recomputes the whole
            // header.
            const auto header =
                GroupSectionView::header(item.section, collapsed, dragging, context_.nameStyle, context_.layout);
            if (role == TitleRole) return toQString(header.title);
            if (role == CountRole) return static_cast<int>(header.count);
            if (role == AlertsOffRole) return header.alertsOff;
            if (role == CollapsedRole) return header.collapsed;
            if (role == MovableRole) return header.isMovable;
            return headerKindName(header.kind);
        }
        case OpenRole: return GroupSectionView::isOpen(item.section, collapsed);
        case DraggingRole: return dragging;
        case BodyBudgetRole:
        case StackHeightRole:
        case AllottedRole:
        case ScrollsRole: {
            // The card stack depends on the budget, so the three stack roles repeat the budget
            // lookup before sizing the rows into it.
            const double budget = PopoverView::bodyBudget(context_.budgets, item.id, geometry);
            if (role == BodyBudgetRole) return budget;
            const auto stack = GroupSectionView::cardStack(item.section.rows, budget, geometry);
            if (role == StackHeightRole) return stack.stackHeight;
            if (role == AllottedRole) return stack.allotted;
            return stack.scrolls;
        }
        case OffsetRole: {
            const auto it = context_.offsets.find(item.id);
            // A section with no entry in offsets stays in place at 0.
            return it == context_.offsets.end() ? 0.0 : it->second;
        }
        case CardsRole: return QVariant::fromValue(static_cast<QObject*>(item.cards.data()));
        // Sections listed in still follow the pointer directly, so their offset changes are not
        // sprung.
        case SpringsRole: return !context_.still.contains(item.id);
        default: return {};
    }
}

void SectionListModel::setSections(const std::vector<MenuSection>& sections, const Context& context) {
    // The context is replaced before any row change is announced, so every data read from here on
    // sees the new one.
    context_ = context;
    std::vector<Item> after;
    std::vector<std::string> newIds;
    for (const MenuSection& section : sections) {
        after.push_back({section.group.id, section, nullptr});
        newIds.push_back(section.group.id);
    }
    // Each step is applied to items_ in order, so its row indexes the list as the earlier steps
    // left it; ids() gives the current order.
    for (const auto& step : KeyedListBuilder::steps(ids(), newIds)) {
        using Kind = KeyedListBuilder::Step::Kind;
        const int first = static_cast<int>(step.row);
        switch (step.kind) {
            case Kind::remove: {
                beginRemoveRows({}, first, first + static_cast<int>(step.count) - 1);
                // The removed rows' card models are scheduled for deletion before apply drops the
                // items that hold them.
                for (std::size_t i = step.row; i < step.row + step.count; ++i) {
                    if (items_[i].cards) items_[i].cards->deleteLater();
                }
                KeyedListBuilder::apply(items_, step, after);
                endRemoveRows();
                break;
            }
            case Kind::insert: {
                beginInsertRows({}, first, first + static_cast<int>(step.count) - 1);
                KeyedListBuilder::apply(items_, step, after);
                // Each inserted row gets a fresh card model parented to this list, with its remove
                // requests and drag-state changes passed on through this model's own signals.
                for (std::size_t i = step.row; i < step.row + step.count; ++i) {
                    auto* cards = new CardListModel(model_, this);
                    connect(cards, &CardListModel::removeAsked, this, &SectionListModel::removeAsked);
                    connect(cards, &CardListModel::dragActiveChanged, this, &SectionListModel::cardDragActiveChanged);
                    items_[i].cards = cards;
                }
                endInsertRows();
                break;
            }
            case Kind::move:
                // A move shifts one row; the destination comes from the step so it fits Qt's rule
                // of naming the index before which the row lands.
                beginMoveRows({}, first, first, {}, static_cast<int>(step.destinationChild()));
                KeyedListBuilder::apply(items_, step, after);
                endMoveRows();
                break;
        }
    }
    // After every step items_ is in the same order as after, so position i pairs each row with its
    // new section; the card context takes that group's mode and the group itself.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].section = after[i].section;
        CardListModel::Context cards = context_.cards;
        cards.mode = after[i].section.group.mode;
        cards.group = after[i].section.group;
        // A card model that is already gone leaves a null QPointer and is skipped.
        if (items_[i].cards) items_[i].cards->setRows(after[i].section.rows, cards);
    }
    // With no rows there is no valid range to report.
    if (items_.empty()) return;
    const QModelIndex first = index(0);
    const QModelIndex last = index(static_cast<int>(items_.size()) - 1);
    // Whether an offset springs is known before the offset changes.
    emit dataChanged(first, last, {SpringsRole, DraggingRole});
    // The second notice covers every role, offsets included, after springs and dragging are
    // already current.
    emit dataChanged(first, last);
}

void SectionListModel::setNow(Date now) {
    // Stored in the context so card models given rows later also get the current time.
    context_.cards.now = now;
    for (const Item& item : items_) {
        if (item.cards) item.cards->setNow(now);
    }
}

// A linear search by group id; returns nullptr when no row has that id or its card model is gone.
CardListModel* SectionListModel::cards(const std::string& id) const {
    for (const Item& item : items_) {
        if (item.id == id) return item.cards;
    }
    return nullptr;
}

std::vector<std::string> SectionListModel::ids() const {
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const Item& item : items_) out.push_back(item.id);
    return out;
}

}  // namespace telvane
