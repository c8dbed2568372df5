#include <QNetworkInformation>
#include <QNetworkInterface>

#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Diagnostics/Diagnostics.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/OffMain.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// What the diagnostics say of the network: reachability as the controller
// knows it, the interfaces that are up (a tunnel among them), the metered flag.
PathFacts currentPathFacts(bool online) {
    PathFacts::Path path;
    path.satisfied = online;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        path.interfaceNames.push_back(toStdString(interface.name()));
    }
    if (const QNetworkInformation* information = QNetworkInformation::instance()) {
        path.expensive = information->isMetered();
    }
    return PathFacts::read(path);
}

}  // namespace

void AppController::runDiagnostics(const std::optional<FollowedChannel>& channel) {
    if (model.diagnosticsRunning()) return;  // one run at a time
    model.setDiagnosticsRunning(true);       // the last rows stay until the new ones come
    const std::optional<FollowedChannel> probe = channel ? channel : Diagnostics::probeChannel(model.roster());
    const bool signedIn = model.youtubeSignedIn();
    const PathFacts path = currentPathFacts(model.networkOnline());
    const Date at = now();
    runOffMain(
        weak_from_this(),
        [resolver = usableKeyResolver(), quota = quota, hasKey = hasAPIKey, origins = environment_.origins, probe,
         signedIn, path, at] {
            std::optional<std::string> key = resolver().key;
            if (key) key = text::trimmed(*key);
            if (key && key->empty()) key.reset();
            // A catalog for this run alone; the quota ledger is the shared one.
            YouTubeCatalog catalog(key, nullptr, /*pageDiscover=*/true, quota, nullptr, origins);
            const Diagnostics diagnostics(std::move(catalog), quota, hasKey);
            return diagnostics.run(probe, signedIn, path, std::nullopt, at);
        },
        [](AppController& controller, std::vector<DiagnosticCheck> rows) {
            controller.model.setDiagnostics(std::move(rows));
            controller.model.setDiagnosticsRunning(false);
        });
}

}  // namespace telvane
