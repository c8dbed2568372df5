/*
 * A window-modal dialog that shows an APIKeySaveFlow and reports what the user does: typed on each
 * edit, saveRequested from Save, and dismissed after it closes. present() copies the flow's text,
 * note, button titles and save state into the widgets, and shows the dialog the first time it
 * runs. The dialog decides nothing itself. Its owner keeps the state and calls present again after
 * each change.
 */
#include "TelvaneUI/Settings/APIKeySheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "TelvaneCore/Catalog/DataAPIKeyForm.h"
#include "TelvaneCore/Settings/APIKeySaveFlow.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/SecondaryText.h"

namespace telvane {
namespace {

QLabel* sheetLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

APIKeySheet::APIKeySheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("account.keySheet"));
    setWindowTitle(QStringLiteral("YouTube Data API v3 key"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* headline = new QLabel(QStringLiteral("YouTube Data API v3 key"));
    headline->setTextFormat(Qt::PlainText);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    column->addWidget(headline);

    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("account.keyField"));
    // Password echo keeps the key hidden as it is typed.
    field_->setEchoMode(QLineEdit::Password);
    field_->setAccessibleName(QStringLiteral("API key"));
    field_->setPlaceholderText(toQString(DataAPIKeyForm::prefix) + QStringLiteral("\u2026"));
    // textEdited fires only for user edits, so the setText in present does not send typed back to
    // the owner.
    connect(field_, &QLineEdit::textEdited, this, &APIKeySheet::typed);
    column->addWidget(field_);

    storage_ = sheetLabel("account.keyStorage");
    followSecondaryText(storage_);
    column->addWidget(storage_);
    note_ = sheetLabel("account.saveNote");
    column->addWidget(note_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    dismiss_ = new QPushButton;
    dismiss_->setObjectName(QStringLiteral("account.keyDismiss"));
    // Not auto-default, so Enter goes to the default Save button.
    dismiss_->setAutoDefault(false);
    connect(dismiss_, &QPushButton::clicked, this, &APIKeySheet::reject);
    buttons->addWidget(dismiss_);
    save_ = new QPushButton;
    save_->setObjectName(QStringLiteral("account.keySave"));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, &APIKeySheet::saveRequested);
    buttons->addWidget(save_);
    column->addLayout(buttons);
}

void APIKeySheet::present(const APIKeySaveFlow& flow, const QString& storage) {
    const QString typed = toQString(flow.typed);
    // The text is set only when it differs, so the cursor is not moved while the user types.
    if (field_->text() != typed) field_->setText(typed);
    storage_->setText(storage);
    note_->setVisible(flow.note().has_value());
    note_->setText(flow.note() ? toQString(*flow.note()) : QString());
    dismiss_->setText(toQString(flow.dismissTitle()));
    save_->setText(toQString(flow.saveTitle()));
    save_->setEnabled(flow.canSave());
    // The note shows and hides at a fixed width, so the height is recomputed on each present.
    adjustSize();
    // Only the first present shows the dialog and focuses the field; later ones just update it.
    if (!isVisible()) {
        QDialog::show();
        field_->setFocus();
    }
}

// QDialog::reject is virtual, so closing with Escape also comes here and emits dismissed.
void APIKeySheet::reject() {
    // Closing never stops a running save; the section hears of it.
    QDialog::reject();
    emit dismissed();
}

}  // namespace telvane
