#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QPointer>

#include "TelvaneCore/Tray/GroupSectionView.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneUI/Panel/CardListModel.h"

namespace telvane {

class AppModel;

// The panel's group sections in display order, one row per section keyed by
// its group id (moved, never reset, across reorders), each with the list
// model of its cards and every value its header and body show.
class SectionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        CountRole,
        AlertsOffRole,
        CollapsedRole,
        OpenRole,
        MovableRole,
        DraggingRole,
        HeaderKindRole,  // "classic", "tidy", "quiet"
        BodyBudgetRole,
        StackHeightRole,
        AllottedRole,
        ScrollsRole,
        OffsetRole,  // the dragged or displaced section's vertical offset
        CardsRole,
        SpringsRole,  // a change of the offset animates with the reorder spring
    };

    // What the sections read besides the menu's.
    struct Context {
        std::set<std::string> collapsed;
        std::map<std::string, double> budgets;
        std::optional<std::string> draggingGroupId;
        std::map<std::string, double> offsets;
        std::set<std::string> still;  // offsets that follow the pointer, unsprung
        NameStyle nameStyle = NameStyle::asWritten;
        TrayLayout layout = TrayLayout::classic;
        CardListModel::Context cards;
    };

    explicit SectionListModel(AppModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSections(const std::vector<MenuSection>& sections, const Context& context);
    void setNow(Date now);
    CardListModel* cards(const std::string& id) const;
    std::vector<std::string> ids() const;

signals:
    void removeAsked(const QString& handle);
    // A card drag in one of the sections began (true) or was cleared (false).
    void cardDragActiveChanged(bool active);

private:
    struct Item {
        std::string id;
        MenuSection section;
        QPointer<CardListModel> cards;
    };

    AppModel& model_;
    std::vector<Item> items_;
    Context context_;
};

}  // namespace telvane
