/*
 * Turns one watch event into desktop output. The event is logged first. The current settings'
 * three switches and the groups then go to AlertDelivery::plan, and the plan's optional banner and
 * toast mode decide whether the router, the toast callback, both or neither are called.
 */
#include "TelvaneUI/Alerts/DeliverAlert.h"

#include "TelvaneCore/Alerts/AlertDelivery.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"

namespace telvane {

void deliverAlert(const WatchEvent& event, const AppSettings& settings, const std::vector<ChannelGroup>& groups,
                  NotificationRouter& router, const ShowToast& showToast, Date now) {
    AlertDelivery::log(event);
    const AlertSwitches switches{settings.upcomingAlerts, settings.toastsEnabled, settings.bannersEnabled};
    const AlertPlan plan = AlertDelivery::plan(event, switches, groups, now);
    if (plan.banner) {
        router.postChannelBanner(plan.banner->title, event.status, plan.banner->identifier,
                                 plan.banner->requiresOpenURL);
    }
    // An empty ShowToast callback is skipped. The toast is always shown without a note.
    if (plan.toastMode && showToast) showToast(event.status, *plan.toastMode, std::nullopt);
}

}  // namespace telvane
