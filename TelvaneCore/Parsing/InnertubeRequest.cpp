/*
 * Builds the pieces of requests to the site's internal API: the URLs of its next and
 * updated_metadata endpoints on the web origin, and a WEB client context in English for the US.
 */
#include "TelvaneCore/Parsing/InnertubeRequest.h"

#include "TelvaneCore/Site/SiteOrigin.h"

namespace telvane::innertube {

std::string nextURL() { return std::string(site::webOrigin) + "/youtubei/v1/next?prettyPrint=false"; }

std::string updatedMetadataURL() {
    return std::string(site::webOrigin) + "/youtubei/v1/updated_metadata?prettyPrint=false";
}

Json webUSContext() {
    return Json{{"client", {{"clientName", "WEB"}, {"clientVersion", "2.20260921.01.00"}, {"hl", "en"}, {"gl", "US"}}}};
}

}  // namespace telvane::innertube
