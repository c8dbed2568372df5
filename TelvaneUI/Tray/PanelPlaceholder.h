#pragma once

#include <functional>

#include <QWidget>

#include "TelvaneCore/Support/Date.h"

class QLabel;
class QVBoxLayout;

namespace telvane {

class AppModel;

// The panel's content until the card panel takes its place: the headline,
// one line per channel in its section, and the footer's Settings and Quit.
// It asks the controller for the height it needs, as the panel view does.
class PanelPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit PanelPlaceholder(AppModel& model, std::function<Date()> clock, QWidget* parent = nullptr);

    // The height its content wants at the panel's width.
    double fittedHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void restyle();

    AppModel& model_;
    std::function<Date()> clock_;
    QLabel* headline_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    QWidget* footer_;
    double askedHeight_ = 0;
};

}  // namespace telvane
