#pragma once

#include <set>
#include <string>
#include <string_view>

namespace telvane {

// Which website-data records survive when the web caches are emptied at quit:
// the site's own, so the user stays signed in; everything else goes.
namespace WebCachePolicy {

// Lower-case site names; the site's domain only.
const std::set<std::string, std::less<>>& keptSites();

// True when the record with this display name is to be removed.
bool purgesRecord(std::string_view name);

}  // namespace WebCachePolicy

}  // namespace telvane
