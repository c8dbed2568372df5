#pragma once

#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipStreamPicker.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Player/PickerTileView.h"
#include "TelvaneUI/Windows/ChildPanel.h"

class QLabel;

namespace telvane {

// The stream picker over the top of a player: a rounded translucent box with
// a header ("2 live streams", "6 of 10 episodes") and one tile per stream, as
// a child window of the player. It reports a pick and whether the pointer is
// over it; which streams it lists and when it shows are the session's.
class PipStreamPickerOverlay final : public ChildPanel {
public:
    std::function<void(const std::string& videoId)> onPick;
    std::function<void(bool inside)> onHoverChanged;

    // Makes the box and its window over `player` the first time, else places
    // it; then shows the rows. `frame` is the box in the rules' space.
    void attach(QWidget* player, const std::vector<PipStreamPicker::Row>& rows, const PipStreamPicker::Layout& layout,
                const Rect& frame, const std::string& noun, const ThemePalette& palette, const PickerThumbs& thumbs);

    QWidget* box() const;
    QLabel* header() const;
    const std::vector<QPointer<PickerTileView>>& tiles() const { return tiles_; }
    const std::string& noun() const { return noun_; }

protected:
    void willTearDown() override;

private:
    // Rebuilds the tiles only when the rows or the layout changed.
    void showRows(const std::vector<PipStreamPicker::Row>& rows, const PipStreamPicker::Layout& layout);

    QPointer<QWidget> box_;
    QPointer<QLabel> header_;
    std::vector<QPointer<PickerTileView>> tiles_;
    std::vector<PipStreamPicker::Row> shownRows_;
    std::optional<PipStreamPicker::Layout> shownLayout_;
    std::string noun_ = "live stream";
    ThemePalette palette_ = ThemePalette::ember;
    PickerThumbs thumbs_;
};

}  // namespace telvane
