#pragma once

#include <optional>

#include <QObject>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The time of the last finished poll tick, apart from the application model
// so that publishing it after every tick redraws only its own observers.
class PollStatus : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<telvane::Date> lastTickAt READ lastTickAt WRITE setLastTickAt NOTIFY lastTickAtChanged)

public:
    explicit PollStatus(QObject* parent = nullptr) : QObject(parent) {}

    std::optional<Date> lastTickAt() const { return lastTickAt_; }
    void setLastTickAt(std::optional<Date> value);

signals:
    void lastTickAtChanged();

private:
    std::optional<Date> lastTickAt_;
};

}  // namespace telvane
