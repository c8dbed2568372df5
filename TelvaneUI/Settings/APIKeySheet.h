#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace telvane {

class APIKeySaveFlow;

// The sheet in which a new Data API key is typed: a masked field, where the
// key is kept, the note of the running or last save, and Cancel and Save.
// It shows the section's save flow and reports what the user does.
class APIKeySheet final : public QDialog {
    Q_OBJECT

public:
    explicit APIKeySheet(QWidget* parent);

    void present(const APIKeySaveFlow& flow, const QString& storage);

signals:
    void typed(const QString& text);
    void saveRequested();
    void dismissed();

protected:
    void reject() override;

private:
    QLineEdit* field_ = nullptr;
    QLabel* storage_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* dismiss_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace telvane
