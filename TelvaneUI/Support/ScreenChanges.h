#pragma once

#include <QObject>

class QScreen;

namespace telvane {

// Tells of every change to the set or arrangement of screens: one plugged
// in or out, or one whose usable area moved or changed size. Once per
// signal of the platform; listeners that place windows look at all screens.
class ScreenChanges final : public QObject {
    Q_OBJECT

public:
    explicit ScreenChanges(QObject* parent = nullptr);

signals:
    void changed();

private:
    void watch(QScreen* screen);
};

}  // namespace telvane
