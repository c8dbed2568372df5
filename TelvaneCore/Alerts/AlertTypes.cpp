/*
 * Gives the settings pane its texts for alert styles and upcoming-alert modes. The system wording
 * is assembled from PlatformTexts, so the explanation lines use the platform's own names for its
 * notification service, notification list and status area.
 */
#include "TelvaneCore/Alerts/AlertTypes.h"

#include "TelvaneCore/Support/PlatformTexts.h"

namespace telvane {

std::string_view AlertStyles::label(AlertStyle style) {
    switch (style) {
        case AlertStyle::toasts: return "Toasts";
        case AlertStyle::system: return "System";
        case AlertStyle::both: return "Both";
        case AlertStyle::off: return "Off";
    }
    // A value outside the enum falls past the switch and gets an empty label.
    return {};
}

std::string AlertStyles::explanation(AlertStyle style) {
    const std::string service(PlatformTexts::notificationService);
    switch (style) {
        case AlertStyle::toasts: return "Telvane\u2019s own alert, in the toast corner set below.";
        case AlertStyle::system:
            // The sentence reads "A standard <service> that waits in <list>.", with both parts
            // taken from PlatformTexts.
            return "A standard " + service + " that waits in " + std::string(PlatformTexts::notificationList) + ".";
        case AlertStyle::both: return "A Telvane alert and a " + service + " for every stream.";
        case AlertStyle::off:
            return "No alerts; live streams still show in " + std::string(PlatformTexts::statusArea) + ".";
    }
    return {};
}

std::string_view UpcomingAlertModes::title(UpcomingAlertMode mode) {
    switch (mode) {
        case UpcomingAlertMode::off: return "Off";
        case UpcomingAlertMode::whenScheduled: return "When a stream is scheduled";
        case UpcomingAlertMode::beforeStart: return "Remind me before it starts";
    }
    return {};
}

}  // namespace telvane
