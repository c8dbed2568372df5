#pragma once

#include <functional>

#include <QScrollArea>

#include "TelvaneCore/Settings/SettingsPane.h"

class QVBoxLayout;

namespace telvane {

class AppModel;
struct AppSettings;
class SettingsSection;

// What every settings pane is: sections stacked in a scrolling column over
// the application model. A pane keeps no setting of its own; an edit goes
// into the model at once and on to the controller, which batches the write.
class SettingsPaneView : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsPaneView(AppModel& model, QWidget* parent = nullptr);

    virtual SettingsPane pane() const = 0;
    // Model to controls, their signals blocked; never writes back.
    virtual void refresh() = 0;

protected:
    void addSection(SettingsSection* section);
    void edit(const std::function<void(AppSettings&)>& change);

    AppModel& model_;

private:
    QVBoxLayout* column_ = nullptr;
};

}  // namespace telvane
