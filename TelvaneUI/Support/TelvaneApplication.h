#pragma once

#include <QApplication>

namespace telvane {

// The program's application object. Qt closes every popup when the program
// loses the focus; a popup whose `keepsOpenOnDeactivation` property is true
// stays open (the docked panel, which holds the keyboard while it shows, so
// typing still reaches it when another program takes the focus).
class TelvaneApplication : public QApplication {
    Q_OBJECT

public:
    static constexpr const char* keepsOpenOnDeactivation = "keepsOpenOnDeactivation";

    TelvaneApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace telvane
