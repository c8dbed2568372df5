#pragma once

#include <string_view>

namespace telvane {

// The download tool that saves videos.
namespace YtDlp {

inline constexpr std::string_view missingStatus = "yt-dlp not found — apt install yt-dlp";

}  // namespace YtDlp

}  // namespace telvane
