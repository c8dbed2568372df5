/*
 * Builds the Saves pane in up to three sections: the downloader's status, where saves go with the
 * cookies choice, and how long saved files stay. SavesPaneText::parts decides, from savingEnabled,
 * whether the downloader section and the cookies menu exist; when they don't, their pointers stay
 * null and refresh skips them. Every control writes through edit; refresh copies the settings back
 * with signals blocked, and the model's signals for yt-dlp's availability and status also call it.
 * The folder field writes the setting on each keystroke, and refresh leaves its text alone while
 * that text still means the stored path.
 */
#include "TelvaneUI/Settings/SavesPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>

#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneCore/Settings/SavesPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsFooter.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {
namespace {

// A stepper whose text is the retention's words ("Never", "1 day", "7 days").
class RetentionStepper final : public QSpinBox {
public:
    // The range is 0 up to the retention cap, and the text is read-only, so the arrows and keys
    // are the only ways to change the value.
    RetentionStepper() {
        setRange(0, static_cast<int>(AppSettings::retentionDayCap));
        setSingleStep(1);
        lineEdit()->setReadOnly(true);
        setAlignment(Qt::AlignTrailing);
    }

protected:
    // Shows the value as SavesPaneText's words for that many days.
    QString textFromValue(int value) const override { return toQString(SavesPaneText::retention(value)); }
    // Nothing can be typed, so reading the text back just keeps the current value.
    int valueFromText(const QString&) const override { return value(); }
};

// Lays the items side by side with no margins, each centred vertically, `spacing` apart.
QWidget* inLine(std::initializer_list<QWidget*> items, int spacing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* item : items) line->addWidget(item, 0, Qt::AlignVCenter);
    return row;
}

std::string homeFolder() { return toStdString(QDir::homePath()); }

// Built from the home folder and the system's Downloads location; it serves as the field's
// placeholder and in the footer.
std::string defaultFolder() {
    return YtDlp::defaultFolder(homeFolder(),
                                toStdString(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)));
}

}  // namespace

SavesPane::SavesPane(AppModel& model, QWidget* parent, bool savingEnabled)
    : SettingsPaneView(model, parent), savingEnabled_(savingEnabled) {
    // Without this section, statusDot_ and status_ stay null, which refresh checks.
    if (SavesPaneText::parts(savingEnabled_).downloader) buildDownloader();
    buildDownloads();
    buildSavedFiles();
    // Either yt-dlp signal redraws the whole pane, not just the status row.
    connect(&model_, &AppModel::ytDlpAvailableChanged, this, [this] { refresh(); });
    connect(&model_, &AppModel::ytDlpStatusChanged, this, [this] { refresh(); });
    refresh();
}

// The folder field loses the focus as the pane goes, and its end of editing must not reach a pane half gone.
SavesPane::~SavesPane() { folder_->disconnect(this); }

void SavesPane::buildDownloader() {
    auto* section = new SettingsSection(toQString(SavesPaneText::downloaderHeader));
    statusDot_ = new QLabel(QStringLiteral("\u25CF"));
    statusDot_->setObjectName(QStringLiteral("saves.statusDot"));
    QFont small = statusDot_->font();
    // The dot is drawn at 70% of the label's font size; refresh sets its colour.
    small.setPointSizeF(small.pointSizeF() * 0.7);
    statusDot_->setFont(small);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("saves.status"));
    status_->setTextFormat(Qt::PlainText);
    followSecondaryText(status_);
    section->addRow(QStringLiteral("yt-dlp"), inLine({statusDot_, status_}, 8));
    section->setFooter(new SettingsFooter(toQString(SavesPaneText::downloaderFooter)));
    addSection(section);
}

void SavesPane::buildDownloads() {
    auto* section = new SettingsSection(toQString(SavesPaneText::downloadsHeader));
    folder_ = new QLineEdit;
    folder_->setObjectName(QStringLiteral("saves.folder"));
    folder_->setAccessibleName(QStringLiteral("Save to"));
    folder_->setPlaceholderText(toQString(defaultFolder()));
    folder_->setMinimumWidth(160);
    connect(folder_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only typing fires textEdited, not setText, so refresh writing the field does not loop
        // back here; downloadsPath turns the text into the stored value, which can be no path at
        // all.
        const auto path = SavesPaneText::downloadsPath(toStdString(text));
        edit([&](AppSettings& s) { s.downloadsPath = path; });
    });
    // Blanks typed and left: the field empties and shows the default again.
    connect(folder_, &QLineEdit::editingFinished, this, [this] {
        if (!model_.settings().downloadsPath) folder_->clear();
    });
    auto* reveal = new QPushButton(QStringLiteral("Reveal"));
    reveal->setObjectName(QStringLiteral("saves.reveal"));
    connect(reveal, &QPushButton::clicked, this, [this] {
        // With no actions available, the click does nothing.
        if (auto actions = model_.actions()) actions->revealDownloadsFolder();
    });
    auto* folderRow = inLine({folder_, reveal}, 8);
    // Expanding lets the folder field take the row's spare width.
    folderRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    section->addRow(QStringLiteral("Save to"), folderRow);

    prefers_ = new QCheckBox;
    prefers_->setObjectName(QStringLiteral("saves.prefers"));
    prefers_->setAccessibleName(toQString(SavesPaneText::preferLabel));
    connect(prefers_, &QCheckBox::toggled, this,
            [this](bool on) { edit([on](AppSettings& s) { s.prefersDownloadedCopies = on; }); });
    QWidget* preferRow = section->addRow(toQString(SavesPaneText::preferLabel), prefers_);
    preferRow->setToolTip(toQString(SavesPaneText::preferHelp));

    auto* footer = new SettingsFooter(toQString(SavesPaneText::downloadsFooter(defaultFolder(), homeFolder())));
    if (SavesPaneText::parts(savingEnabled_).cookies) {
        cookies_ = new QComboBox;
        cookies_->setObjectName(QStringLiteral("saves.cookies"));
        for (const auto& row : SavesPaneText::cookieRows()) {
            // A cookie row without a value stores an empty string, which the handler below turns
            // back into no browser.
            cookies_->addItem(toQString(row.label), row.value ? toQString(*row.value) : QString());
        }
        connect(cookies_, &QComboBox::activated, this, [this](int index) {
            const QString value = cookies_->itemData(index).toString();
            edit([&](AppSettings& s) {
                s.ytDlpCookiesBrowser = value.isEmpty() ? std::nullopt : std::optional(toStdString(value));
            });
        });
        section->addRow(toQString(SavesPaneText::cookiesLabel), cookies_);
        // The cookies help sits on the footer's tooltip rather than on the menu.
        footer->setToolTip(toQString(SavesPaneText::cookiesHelp));
    }
    // Labels are left unaligned: the folder field takes the width "Save to" leaves.
    section->setFooter(footer);
    addSection(section);
}

void SavesPane::buildSavedFiles() {
    auto* section = new SettingsSection(toQString(SavesPaneText::savedFilesHeader));
    retention_ = new RetentionStepper;
    retention_->setObjectName(QStringLiteral("saves.retention"));
    retention_->setAccessibleName(toQString(SavesPaneText::retentionLabel));
    connect(retention_, &QSpinBox::valueChanged, this,
            [this](int days) { edit([days](AppSettings& s) { s.saveRetentionDays = days; }); });
    section->addRow(toQString(SavesPaneText::retentionLabel), retention_);

    auto* show = new QPushButton(QStringLiteral("Show Saved Videos"));
    show->setObjectName(QStringLiteral("saves.showSaved"));
    connect(show, &QPushButton::clicked, this, [this] {
        if (auto actions = model_.actions()) actions->showSavedVideos();
    });
    section->addRow(QStringLiteral("Play, find or bin a save"), show);
    section->alignLabels();
    sweep_ = new SettingsFooter(QString());
    sweep_->setObjectName(QStringLiteral("saves.sweep"));
    sweep_->setToolTip(toQString(SavesPaneText::savedFilesHelp));
    section->setFooter(sweep_);
    addSection(section);
}

void SavesPane::refresh() {
    const AppSettings& settings = model_.settings();
    if (status_ != nullptr) {
        // The full status stays in the tooltip; the label shows it cut in the middle to fit 320
        // points.
        const QString status = toQString(model_.ytDlpStatus());
        status_->setToolTip(status);
        status_->setText(status_->fontMetrics().elidedText(status, Qt::ElideMiddle, 320));
        QPalette colours = statusDot_->palette();
        const auto dot = SavesPaneText::statusDot(model_.ytDlpAvailable());
        // With no dot colour for the current availability, the dot takes the placeholder text
        // colour.
        colours.setColor(QPalette::WindowText,
                         dot ? qcolor(*dot) : status_->palette().color(QPalette::PlaceholderText));
        statusDot_->setPalette(colours);
    }
    // The field being typed in keeps what it shows while it means the same setting.
    if (SavesPaneText::downloadsPath(toStdString(folder_->text())) != settings.downloadsPath) {
        // The field changes only when the typed text stands for a different setting, so typing
        // isn't disturbed; no stored path clears it and brings back the placeholder.
        folder_->setText(settings.downloadsPath ? toQString(*settings.downloadsPath) : QString());
    }
    {
        const QSignalBlocker quiet(prefers_);
        prefers_->setChecked(settings.prefersDownloadedCopies);
    }
    if (cookies_ != nullptr) {
        const QSignalBlocker quiet(cookies_);
        const QString browser = settings.ytDlpCookiesBrowser ? toQString(*settings.ytDlpCookiesBrowser) : QString();
        // findData gives -1 for a browser not in the list, and max turns that into the first row.
        cookies_->setCurrentIndex(std::max(0, cookies_->findData(browser)));
    }
    // The footer's text follows the retention days set.
    sweep_->setText(toQString(SavesPaneText::savedFilesFooter(settings.saveRetentionDays)));
    const QSignalBlocker quiet(retention_);
    retention_->setValue(static_cast<int>(settings.saveRetentionDays));
}

}  // namespace telvane
