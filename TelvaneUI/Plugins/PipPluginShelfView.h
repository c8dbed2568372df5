#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Model/ShelfPill.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

class ShelfStripModel;
class ShelfStripView;

// The view that fills the shelf's window: the strip over its model, in the
// application's theme, which it follows. It writes only what changed, so
// the once-a-second refresh redraws nothing when nothing changed.
class PipPluginShelfView final : public QWidget {
    Q_OBJECT

public:
    explicit PipPluginShelfView(const QRect& frame, QWidget* parent = nullptr);
    ~PipPluginShelfView() override;

    void update(const std::vector<ShelfPill>& pills, PipShelf::SizeClass size, const std::optional<std::string>& help);
    void setThemePalette(const ThemePalette& palette);

    ShelfStripModel& model() const { return *model_; }
    ShelfStripView& strip() const { return *strip_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ShelfStripModel* model_ = nullptr;
    ShelfStripView* strip_ = nullptr;
};

}  // namespace telvane
