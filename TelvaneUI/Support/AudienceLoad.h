#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "TelvaneCore/Model/AudienceReading.h"
#include "TelvaneCore/Parsing/InnertubeRequest.h"

class QObject;
class QThreadPool;

namespace telvane {

class CatalogTransport;

// A request built for the site's own origin, sent where the transport's
// origins say (a stand-in's in tests).
std::string onTransportOrigin(const CatalogTransport& transport, const std::string& url);

// One audience request through the site client's transport (its origins,
// size limit and status check), sent and read on `pool`; the reading, or
// none for any failure, goes to `done` on the GUI thread unless `context`
// is gone by then.
void loadAudience(const CatalogTransport& transport, const InnertubeRequest& request, QThreadPool& pool,
                  std::stop_token stop, QObject* context, std::function<void(std::optional<AudienceReading>)> done);

}  // namespace telvane
