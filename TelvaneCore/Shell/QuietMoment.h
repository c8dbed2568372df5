#pragma once

namespace telvane {

// Whether a downloaded update may install now without interrupting the user.
namespace QuietMoment {

bool isQuiet(int openPips, bool trayVisible, bool setupOpen, bool otherWindowsOpen);

}  // namespace QuietMoment

}  // namespace telvane
