#pragma once

#include <string>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// A POST to the site's internal API, as built for the transport: the URL and
// the JSON body. The transport adds the headers and the time-out.
struct InnertubeRequest {
    std::string method = "POST";
    std::string url;
    Json body;

    std::string bodyBytes() const { return dumpCompact(body); }
    bool operator==(const InnertubeRequest&) const = default;
};

namespace innertube {

// "/youtubei/v1/next?prettyPrint=false" and friends on the site's web origin.
std::string nextURL();
std::string updatedMetadataURL();

// The web client map with the country member, under "context".
Json webUSContext();

}  // namespace innertube

}  // namespace telvane
