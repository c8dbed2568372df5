#pragma once

#include <cstdint>
#include <string>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// One regular file as a scan of the downloads folder found it.
struct FileFacts {
    std::string path;            // absolute
    std::int64_t sizeBytes = 0;  // 0 when the scan got no size
    Date modifiedAt;             // the time of the scan when it got no date

    bool operator==(const FileFacts&) const = default;
};

}  // namespace telvane
