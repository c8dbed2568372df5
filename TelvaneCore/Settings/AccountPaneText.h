#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// What the Account pane says of the site account and the Data API key, so
// the widgets only lay it out.
namespace AccountPaneText {

inline constexpr std::string_view accountTitle = "YouTube account";
[[nodiscard]] std::string accountFooterHelp();
[[nodiscard]] std::string accountSubtitle(bool signedIn);
[[nodiscard]] std::string_view accountButton(bool signedIn);
[[nodiscard]] std::string_view accountFooter(bool signedIn);

// The check chip's colour; nothing means the secondary text colour.
[[nodiscard]] std::optional<RGBAColor> chipColor(APIKeyCheck::Kind kind);

// Where a key typed in the sheet goes: where the last save put it, else the
// keyring, or the key file while no keyring answers.
[[nodiscard]] APIKeyLocation keyHome(bool keyFileIsTheKeyHome, const std::optional<APIKeyLocation>& savedTo);
// The sheet's line on where the key is kept, worded for that place.
[[nodiscard]] std::string storageNote(APIKeyLocation home);
// "Set API Key…"'s help, for the same place.
[[nodiscard]] std::string setKeyHelp(APIKeyLocation home);

}  // namespace AccountPaneText

}  // namespace telvane
