/*
 * Draws the tray panel as plain label widgets: a headline, grouped rows of channel name, status
 * word and title, and a Settings/Quit footer. rebuild() runs again on menu, network and palette
 * changes and replaces every row widget. It then reports the new fitted height to the app actions,
 * but only when that height differs from the last one reported. restyle() sets the widget palette
 * from ThemeCenter and then rebuilds, because row colours are written into each row's HTML.
 */
#include "TelvaneUI/Tray/PanelPlaceholder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Tray/CardStatusWord.h"
#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneUI/Shell/AppModel.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Tray/ThemeCenter.h"

namespace telvane {

namespace {

constexpr int sideMargin = 14;
// The cap counts channel rows across all sections together, not per section.
constexpr int maxRowsShown = 40;
constexpr int sectionGap = 8;

// Gives #RRGGBB with no alpha, for use inside HTML style colours.
QString htmlColour(const RGBAColor& c) { return qcolor(c).name(QColor::HexRgb); }

// The status word takes its tone's colour; the video title is quieter than the name.
QString rowText(const ChannelStatus& row, Date now, const ThemePalette& p) {
    const auto& s = row.snapshot;
    // The status word is timed from the actual start when there is one, otherwise from the
    // scheduled start.
    const CardStatusWord word = CardStatusWord::of(row.phase, s.actualStart ? s.actualStart : s.scheduledStart,
                                                   ScheduleState::of(s, now), now);
    // Only the live and accent tones get their own colours. Every other tone uses the secondary
    // text colour.
    const RGBAColor& tone = word.tone == CardStatusWord::Tone::live     ? p.live
                            : word.tone == CardStatusWord::Tone::accent ? p.accent
                                                                        : p.textSecondary;
    // Names and titles are HTML-escaped because the label renders rich text; a '<' in a name would
    // otherwise be read as markup.
    QString line = QStringLiteral("<b>%1</b>").arg(toQString(row.channel.displayName()).toHtmlEscaped());
    line += QStringLiteral(" &nbsp;<span style='color:%1; font-weight:600'>%2</span>")
                .arg(htmlColour(tone), toQString(word.shouted()).toHtmlEscaped());
    if (s.title && !s.title->empty()) {
        QString title = toQString(*s.title);
        // A title over 60 UTF-16 units is cut to 59 plus an ellipsis. For example, a 75-unit title
        // shows as 60.
        if (title.size() > 60) title = title.left(59) + QChar(0x2026);
        line += QStringLiteral("<br><span style='color:%1'>%2</span>")
                    .arg(htmlColour(p.textSecondary), title.toHtmlEscaped());
    }
    return line;
}

}  // namespace

PanelPlaceholder::PanelPlaceholder(AppModel& model, std::function<Date()> clock, QWidget* parent)
    : QWidget(parent), model_(model), clock_(std::move(clock)) {
    // The fixed width is the width fittedHeight() measures at, so the height it reports matches
    // the tray panel's width.
    setFixedWidth(static_cast<int>(TrayHosting::panelWidth));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sideMargin, 12, sideMargin, 12);
    layout->setSpacing(10);

    headline_ = new QLabel(this);
    headline_->setWordWrap(true);
    QFont big = headline_->font();
    big.setPointSizeF(big.pointSizeF() * 1.15);
    big.setBold(true);
    headline_->setFont(big);
    layout->addWidget(headline_);

    rows_ = new QWidget(this);
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(6);
    layout->addWidget(rows_);
    layout->addStretch(1);

    footer_ = new QWidget(this);
    auto* footerLayout = new QHBoxLayout(footer_);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    auto* settings = new QPushButton(QStringLiteral("Settings"), footer_);
    auto* quit = new QPushButton(QStringLiteral("Quit"), footer_);
    for (auto* button : {settings, quit}) button->setFlat(true);
    footerLayout->addWidget(settings);
    footerLayout->addStretch(1);
    footerLayout->addWidget(quit);
    layout->addWidget(footer_);
    connect(settings, &QPushButton::clicked, this, [this] {
        // actions() can be empty, in which case the click does nothing.
        if (auto actions = model_.actions()) actions->openSettingsWindow();
    });
    connect(quit, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->quitApp();
    });

    connect(&model_, &AppModel::menuChanged, this, &PanelPlaceholder::rebuild);
    connect(&model_, &AppModel::networkOnlineChanged, this, &PanelPlaceholder::rebuild);
    connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this, &PanelPlaceholder::restyle);
    // restyle() also rebuilds, so this call produces the first rows and the first height report.
    restyle();
}

double PanelPlaceholder::fittedHeight() const {
    // The layout's height for the panel width takes word-wrapped labels into account.
    return layout()->totalHeightForWidth(static_cast<int>(TrayHosting::panelWidth));
}

void PanelPlaceholder::restyle() {
    const ThemePalette& p = ThemeCenter::shared().palette();
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, qcolor(p.textPrimary));
    colours.setColor(QPalette::ButtonText, qcolor(p.textSecondary));
    colours.setColor(QPalette::Text, qcolor(p.textPrimary));
    setPalette(colours);
    // The rows carry their colours in their text.
    rebuild();
    update();
}

void PanelPlaceholder::rebuild() {
    const MenuModel& menu = model_.menu();
    headline_->setText(toQString(model_.networkOnline() ? menu.headline : std::string("Offline")));
    // Removes both spacer items and labels. widget() is null for a spacer, and deleting null does
    // nothing.
    while (QLayoutItem* item = rowsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Date now = clock_();
    const ThemePalette& palette = ThemeCenter::shared().palette();
    int shown = 0;
    for (const auto& section : menu.sections) {
        // Sections with no rows never get a header. Once the cap is reached, each later section is
        // skipped whole, header included.
        if (section.rows.empty() || shown >= maxRowsShown) continue;
        // A little air above every section but the first keeps the groups apart.
        if (shown > 0) rowsLayout_->addSpacing(sectionGap);
        auto* label = new QLabel(toQString(section.group.label).toUpper(), rows_);
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        small.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        label->setFont(small);
        QPalette labelColours = label->palette();
        labelColours.setColor(QPalette::WindowText, qcolor(palette.textLabel));
        label->setPalette(labelColours);
        rowsLayout_->addWidget(label);
        for (const auto& row : section.rows) {
            // Post-increment means the check runs before counting. If a section starts at shown
            // 38, rows 38 and 39 are added, and the third row sees 40 and stops.
            if (shown++ >= maxRowsShown) break;
            auto* line = new QLabel(rowText(row, now, palette), rows_);
            line->setTextFormat(Qt::RichText);
            line->setWordWrap(true);
            rowsLayout_->addWidget(line);
        }
    }
    // The empty message shows only when there are no sections and menu.rows is also empty.
    // menu.rows is only checked here, not drawn.
    if (menu.sections.empty() && menu.rows.empty()) {
        auto* empty = new QLabel(QStringLiteral("No channels followed yet."), rows_);
        rowsLayout_->addWidget(empty);
    }
    const double asked = fittedHeight();
    // askedHeight_ holds the last height reported, so setTrayHeight is called only when the height
    // changes.
    if (asked != askedHeight_) {
        askedHeight_ = asked;
        if (auto actions = model_.actions()) actions->setTrayHeight(asked);
    }
}

void PanelPlaceholder::paintEvent(QPaintEvent*) {
    const ThemePalette& p = ThemeCenter::shared().palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel outline on pixel centres, so the antialiased border
    // stays sharp and inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, qcolor(p.ground));
    painter.setPen(QPen(qcolor(p.textPrimary, 0.12), 1));
    painter.drawPath(shape);
}

}  // namespace telvane
