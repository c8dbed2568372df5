#pragma once

#include <string_view>

// The user-facing words for this computer and its desktop services. Every
// text that names the machine or a desktop service takes its words from here.
namespace telvane::PlatformTexts {

// The machine the program runs on, in running text.
inline constexpr std::string_view thisComputer = "this computer";

// Where a saved copy plays from.
inline constexpr std::string_view onThisComputer = "on this computer";

// The desktop's notification service, as the user knows it.
inline constexpr std::string_view notificationService = "desktop notification";

// Where delivered notifications wait until the user clears them.
inline constexpr std::string_view notificationList = "the notification list";

// Where the program's icon and its live channels show on the desktop.
inline constexpr std::string_view statusArea = "the tray";

// The same at the start of a sentence, and as its owner's.
inline constexpr std::string_view thisComputerSentence = "This computer";
inline constexpr std::string_view yourComputerSentence = "Your computer";

}  // namespace telvane::PlatformTexts
