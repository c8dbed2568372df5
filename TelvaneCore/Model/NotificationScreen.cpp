/*
 * Gives the settings window's title and one-line detail for each display choice.
 */
#include "TelvaneCore/Model/NotificationScreen.h"

namespace telvane {

std::string_view titleOf(NotificationScreen screen) {
    switch (screen) {
        case NotificationScreen::followPointer: return "Follow pointer";
        case NotificationScreen::largest: return "Largest display";
        case NotificationScreen::builtIn: return "Built-in display";
    }
    // A value outside the enumeration reads as the follow-pointer choice.
    return "Follow pointer";
}

std::string_view detailOf(NotificationScreen screen) {
    switch (screen) {
        case NotificationScreen::followPointer: return "The display the pointer is on";
        case NotificationScreen::largest: return "Usually the external monitor";
        case NotificationScreen::builtIn: return "The laptop screen";
    }
    // Kept equal to the follow-pointer case above.
    return "The display the pointer is on";
}

}  // namespace telvane
