#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace telvane {

class SettingsFooter;

// One group of a settings pane: an optional header, its rows on a rounded
// card, and an optional footer below. A row is a label at the leading edge
// and its control at the trailing edge, or one widget across the card.
class SettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSection(const QString& header = {}, QWidget* parent = nullptr);

    // Each returns the row, which the section owns; `at` < 0 appends.
    QWidget* addRow(const QString& label, QWidget* value, int at = -1);
    QWidget* addRow(QWidget* label, QWidget* value, int at = -1);
    QWidget* addWidget(QWidget* content, int at = -1);
    // Takes the row away and deletes it.
    void removeRow(QWidget* row);
    int rowCount() const;
    // Gives every row's label the widest one's width, so the controls start in one column.
    void alignLabels();

    void setFooter(SettingsFooter* footer);
    SettingsFooter* footer() const { return footer_; }

    // ---- Header controls (SettingsSection+Header.cpp) ----
    // Puts `items` at the header's trailing edge, after a flexible space,
    // `spacing` apart (-1: the style's); the header text stays at the leading edge.
    void setHeaderTrailing(const QList<QWidget*>& items, int spacing = -1);
    // ---- end header controls ----

private:
    QWidget* insert(QWidget* row, int at);
    void restripe();

    QLabel* header_ = nullptr;
    QWidget* card_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QVBoxLayout* outer_ = nullptr;
    SettingsFooter* footer_ = nullptr;
};

}  // namespace telvane
