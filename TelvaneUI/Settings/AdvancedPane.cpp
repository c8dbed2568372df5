/*
 * Builds the Advanced pane: a Diagnostics section with a run button, one row per check result and
 * the last poll time with Refresh Now, and a Tweet templates section with two editors and their
 * reset buttons. Check rows are torn down and rebuilt whenever the diagnostics or their running
 * flag change, and the last poll label follows PollStatus's lastTickAtChanged alone. Each editor
 * writes its settings field through edit on every keystroke, and refresh copies settings back into
 * an editor only where its text differs.
 */
#include "TelvaneUI/Settings/AdvancedPane.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Settings/SettingsPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/AppModel/PollStatus.h"
#include "TelvaneUI/Settings/SettingsFooter.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {
namespace {

// A check's name with its state dot before it.
QWidget* checkLabel(const DiagnosticCheck& check) {
    auto* label = new QWidget;
    auto* line = new QHBoxLayout(label);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // The dot is the filled circle character, shrunk to 70% of the label's font size.
    auto* dot = new QLabel(QStringLiteral("\u25CF"));
    QFont small = dot->font();
    small.setPointSizeF(small.pointSizeF() * 0.7);
    dot->setFont(small);
    // dotColor gives an optional colour; without one the dot takes the secondary text colour
    // instead.
    if (const auto colour = SettingsPaneText::dotColor(check.state)) {
        QPalette palette = dot->palette();
        palette.setColor(QPalette::WindowText, qcolor(*colour));
        dot->setPalette(palette);
    } else {
        followSecondaryText(dot);
    }
    // Naming each dot after its check id lets one particular dot be found by name.
    dot->setObjectName(QStringLiteral("advanced.dot.") + toQString(check.id));
    line->addWidget(dot);
    auto* name = new QLabel(toQString(check.name));
    name->setTextFormat(Qt::PlainText);
    line->addWidget(name);
    return label;
}

QLabel* secondaryLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    followSecondaryText(label);
    return label;
}

// Hour, minutes and seconds in the locale's clock, without the date.
QString clockTime(Date at) {
    // Seconds are multiplied by 1000 because fromMSecsSinceEpoch takes milliseconds.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(at.unixSeconds() * 1000));
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Short time formats often leave out seconds; when the format has no 's', "mm" becomes
    // "mm:ss", so "h:mm AP" reads "h:mm:ss AP". A format with no "mm" gets no seconds added.
    if (!format.contains(u's')) format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return QLocale().toString(time.time(), format);
}

QPlainTextEdit* templateEditor(const char* name) {
    auto* editor = new QPlainTextEdit;
    editor->setObjectName(QString::fromLatin1(name));
    // A fixed-width font, a height between 64 and 96 pixels, and Tab moving focus rather than
    // being typed into the template.
    editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor->setMinimumHeight(64);
    editor->setMaximumHeight(96);
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    editor->setTabChangesFocus(true);
    editor->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid palette(mid); border-radius: 6px; "
                       "padding: 4px; background: palette(base); }"));
    return editor;
}

QWidget* buttonRow(std::initializer_list<QWidget*> items) {
    auto* row = new QWidget;
    // Zero margins keep the row's widgets lined up with the section's other rows.
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (QWidget* item : items) line->addWidget(item, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

AdvancedPane::AdvancedPane(AppModel& model, QWidget* parent) : SettingsPaneView(model, parent) {
    buildDiagnostics();
    buildTemplates();
    connect(&model_, &AppModel::diagnosticsChanged, this, [this] { refreshChecks(); });
    connect(&model_, &AppModel::diagnosticsRunningChanged, this, [this] { refreshChecks(); });
    // A new poll tick redraws only the last poll label, not the whole pane.
    connect(model_.pollStatus(), &PollStatus::lastTickAtChanged, this, [this] { refreshLastPoll(); });
    refresh();
}

void AdvancedPane::buildDiagnostics() {
    checks_ = new SettingsSection(QStringLiteral("Diagnostics"));
    auto* run = new QPushButton;
    run->setObjectName(QStringLiteral("advanced.runChecks"));
    connect(run, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->runDiagnostics(std::nullopt);
    });
    runChecks_ = run;
    checks_->addRow(QStringLiteral("Checks"), run);

    // Its text is set by refreshLastPoll.
    lastPoll_ = secondaryLabel(QString());
    lastPoll_->setObjectName(QStringLiteral("advanced.lastPoll"));
    auto* refreshNow = new QPushButton(QStringLiteral("Refresh Now"));
    refreshNow->setObjectName(QStringLiteral("advanced.refreshNow"));
    // Fixed as tooltip text, this describes what pollNow is meant to do.
    refreshNow->setToolTip(QStringLiteral("Re-polls every channel now, without the megabyte-a-channel page scrape."));
    connect(refreshNow, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->pollNow();
    });
    checks_->addRow(QStringLiteral("Last poll"), buttonRow({lastPoll_, refreshNow}));
    checks_->setFooter(
        new SettingsFooter(QStringLiteral("What the app can reach at YouTube right now, without spending API quota.")));
    addSection(checks_);
}

void AdvancedPane::buildTemplates() {
    auto* section = new SettingsSection(QStringLiteral("Tweet templates"));
    liveTemplate_ = templateEditor("advanced.liveTemplate");
    historyTemplate_ = templateEditor("advanced.historyTemplate");
    // Every keystroke is an edit, a blank template included.
    connect(liveTemplate_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string text = toStdString(liveTemplate_->toPlainText());
        edit([&](AppSettings& s) { s.tweetTemplate = text; });
    });
    connect(historyTemplate_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string text = toStdString(historyTemplate_->toPlainText());
        edit([&](AppSettings& s) { s.historyTweetTemplate = text; });
    });
    section->addRow(QStringLiteral("Live card"), liveTemplate_);
    section->addRow(QStringLiteral("Last 24h card"), historyTemplate_);

    auto* resetLive = new QPushButton(QStringLiteral("Reset Live"));
    resetLive->setObjectName(QStringLiteral("advanced.resetLive"));
    connect(resetLive, &QPushButton::clicked, this,
            [this] { edit([](AppSettings& s) { s.tweetTemplate = std::string(TweetDraft::defaultTemplate); }); });
    auto* resetHistory = new QPushButton(QStringLiteral("Reset Last 24h"));
    resetHistory->setObjectName(QStringLiteral("advanced.resetHistory"));
    connect(resetHistory, &QPushButton::clicked, this, [this] {
        edit([](AppSettings& s) { s.historyTweetTemplate = std::string(TweetDraft::historyTemplate); });
    });
    section->addRow(QStringLiteral("Defaults"), buttonRow({resetLive, resetHistory}));
    // Lines up the labels of this section's three rows.
    section->alignLabels();

    auto* footer = new SettingsFooter(toQString(SettingsPaneText::templatesFooter()));
    footer->setToolTip(QStringLiteral("Tweet on a card opens X with its template filled in."));
    section->setFooter(footer);
    addSection(section);
}

void AdvancedPane::refresh() {
    refreshChecks();
    refreshLastPoll();
    // The editor being typed in already shows what it wrote.
    for (auto [editor, text] : {std::pair{liveTemplate_, &model_.settings().tweetTemplate},
                                std::pair{historyTemplate_, &model_.settings().historyTweetTemplate}}) {
        const QString wanted = toQString(*text);
        if (editor->toPlainText() == wanted) continue;
        const QSignalBlocker quiet(editor);
        editor->setPlainText(wanted);
    }
}

void AdvancedPane::refreshChecks() {
    // Rows from the last build are removed first, so each rebuild starts from an empty checkRows_
    // and leaves nothing behind.
    for (QWidget* row : checkRows_) checks_->removeRow(row);
    checkRows_.clear();
    const bool running = model_.diagnosticsRunning();
    const auto& rows = model_.diagnostics();
    // With no results there is exactly one placeholder row, whose wording depends on whether a run
    // is going.
    if (rows.empty()) {
        auto* placeholder = secondaryLabel(toQString(SettingsPaneText::checksPlaceholder(running)));
        placeholder->setObjectName(QStringLiteral("advanced.checksPlaceholder"));
        checkRows_.push_back(checks_->addWidget(placeholder, 0));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* detail = secondaryLabel(toQString(rows[i].detail));
        detail->setObjectName(QStringLiteral("advanced.detail.") + toQString(rows[i].id));
        detail->setWordWrap(true);
        detail->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        // Wide, and as tall as its wrapped lines at that width.
        QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
        wide.setHeightForWidth(true);
        detail->setSizePolicy(wide);
        // Each check row is added at position i, its index in the diagnostics list.
        checkRows_.push_back(checks_->addRow(checkLabel(rows[i]), detail, static_cast<int>(i)));
    }
    // The button's wording and enabled state follow the running flag, so a second run cannot be
    // started while one is going.
    runChecks_->setText(toQString(SettingsPaneText::checksButton(running)));
    runChecks_->setEnabled(!running);
}

void AdvancedPane::refreshLastPoll() {
    const std::optional<Date> last = model_.pollStatus()->lastTickAt();
    // With no tick yet, the label reads "Never this session" instead of a time.
    lastPoll_->setText(last ? clockTime(*last) : QStringLiteral("Never this session"));
}

}  // namespace telvane
