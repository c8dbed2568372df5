#pragma once

#include <QLabel>

namespace telvane {

// The footnote under a settings section: the text as given, in the secondary
// colour, wrapped across the section's width.
class SettingsFooter : public QLabel {
    Q_OBJECT

public:
    explicit SettingsFooter(const QString& text, QWidget* parent = nullptr);

protected:
    // As tall as its lines at the width it was given: the form's column does not ask.
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace telvane
