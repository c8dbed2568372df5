#pragma once

#include <cstddef>
#include <memory>
#include <stop_token>
#include <string>

#include "TelvaneCore/Catalog/URLSession.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

// The feed's HTTPS fetch as the refresher is handed it: status 200 only, a
// body capped at 256 KiB, and redirects only on the feed's own host and port
// (never from https to http), as the site client keeps to the site. The application passes the process's shared
// session, so the feed reuses the site client's connections.
namespace PromoFeedFetch {

inline constexpr double requestTimeout = 15;
inline constexpr double resourceTimeout = 30;
inline constexpr std::size_t bodyCap = 262144;

// Every failure (no answer, a status other than 200, a declared or actual
// body over the cap) comes back as an error. Without a session a new one is
// made for this fetch and torn down before it returns.
[[nodiscard]] Result<std::string> fetch(const std::string& url, std::shared_ptr<URLSession> session = nullptr,
                                        std::stop_token stop = {});

}  // namespace PromoFeedFetch

}  // namespace telvane
