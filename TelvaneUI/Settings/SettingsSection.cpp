#include "TelvaneUI/Settings/SettingsSection.h"

#include <algorithm>
#include <vector>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "TelvaneUI/Settings/SettingsFooter.h"

namespace telvane {
namespace {

constexpr int cardRadius = 8;
constexpr int rowHeight = 34;

// The card the rows sit on: a rounded fill a shade off the window, hairlines between rows.
class SectionCard final : public QWidget {
public:
    explicit SectionCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colours = palette();
        const bool dark = colours.color(QPalette::Window).lightness() < 128;
        const QColor fill = dark ? colours.color(QPalette::Window).lighter(125) : colours.color(QPalette::Base);
        QColor line = colours.color(QPalette::WindowText);
        line.setAlphaF(dark ? 0.16f : 0.12f);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
        painter.fillPath(card, fill);
        painter.setPen(QPen(line, 1));
        painter.drawPath(card);
        // A hairline above every row but the first, inset like the rows' text.
        const auto* box = qobject_cast<QVBoxLayout*>(layout());
        if (box == nullptr) return;
        for (int i = 1; i < box->count(); ++i) {
            const QWidget* row = box->itemAt(i)->widget();
            if (row == nullptr || !row->isVisible()) continue;
            const qreal y = row->geometry().top() - 0.5;
            painter.drawLine(QPointF(12, y), QPointF(width() - 12, y));
        }
    }
};

}  // namespace

SettingsSection::SettingsSection(const QString& header, QWidget* parent) : QWidget(parent) {
    // A wrapped text takes the lines it needs at the width it has: a height capped at the size hint
    // (which knows no width) would cut it. Spare height goes below the last section, to the pane's stretch.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(6);
    if (!header.isEmpty()) {
        header_ = new QLabel(header, this);
        header_->setTextFormat(Qt::PlainText);
        QFont font = header_->font();
        font.setBold(true);
        header_->setFont(font);
        header_->setContentsMargins(10, 0, 10, 0);
        header_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        outer_->addWidget(header_);
    }
    card_ = new SectionCard(this);
    card_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rows_ = new QVBoxLayout(card_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    outer_->addWidget(card_);
}

QWidget* SettingsSection::addRow(const QString& label, QWidget* value, int at) {
    auto* text = new QLabel(label);
    text->setTextFormat(Qt::PlainText);
    return addRow(text, value, at);
}

QWidget* SettingsSection::addRow(QWidget* label, QWidget* value, int at) {
    auto* row = new QWidget(card_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(12);
    label->setParent(row);
    // A label that wants the width (lines that wrap) takes what the control leaves.
    const bool labelWidens = (label->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) != 0;
    if (labelWidens) {
        line->addWidget(label, 1, Qt::AlignVCenter);  // no leading alignment: that would keep it at its hint
    } else {
        line->addWidget(label, 0, Qt::AlignVCenter | Qt::AlignLeading);
    }
    // A control that wants the width (an editor, a long detail) takes what the label leaves.
    const bool widens = value != nullptr && (value->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
    if (!widens && !labelWidens) line->addStretch(1);
    if (value != nullptr) {
        value->setParent(row);
        if (widens) {
            line->addWidget(value, 1);
        } else {
            line->addWidget(value, 0, Qt::AlignVCenter | Qt::AlignTrailing);
        }
    }
    row->setMinimumHeight(rowHeight);
    return insert(row, at);
}

QWidget* SettingsSection::addWidget(QWidget* content, int at) {
    auto* row = new QWidget(card_);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    content->setParent(row);
    line->addWidget(content);
    row->setMinimumHeight(rowHeight);
    return insert(row, at);
}

QWidget* SettingsSection::insert(QWidget* row, int at) {
    if (at < 0 || at > rows_->count()) at = rows_->count();
    rows_->insertWidget(at, row);
    restripe();
    return row;
}

void SettingsSection::removeRow(QWidget* row) {
    if (row == nullptr || row->parentWidget() != card_) return;
    rows_->removeWidget(row);
    delete row;
    restripe();
}

int SettingsSection::rowCount() const { return rows_->count(); }

void SettingsSection::alignLabels() {
    std::vector<QWidget*> labels;
    int widest = 0;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* row = rows_->itemAt(i)->widget();
        QLayout* line = row != nullptr ? row->layout() : nullptr;
        if (line == nullptr || line->count() < 2) continue;
        if (QWidget* label = line->itemAt(0)->widget()) {
            labels.push_back(label);
            widest = std::max(widest, label->sizeHint().width());
        }
    }
    for (QWidget* label : labels) label->setMinimumWidth(widest);
}

void SettingsSection::setFooter(SettingsFooter* footer) {
    delete footer_;
    footer_ = footer;
    if (footer_ != nullptr) {
        footer_->setParent(this);
        outer_->addWidget(footer_);
    }
}

// A card without rows would be an empty box.
void SettingsSection::restripe() {
    card_->setVisible(rows_->count() > 0);
    card_->update();
}

}  // namespace telvane
