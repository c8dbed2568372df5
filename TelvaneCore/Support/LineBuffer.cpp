#include "TelvaneCore/Support/LineBuffer.h"

#include <vector>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

std::string decodeUTF8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            out.push_back(bytes[pos++]);
            continue;
        }
        text::appendUTF8(out, text::nextCodePoint(bytes, pos));
    }
    return out;
}

std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// The length of a multi-byte character cut off at the end of `bytes`: a
// well-formed beginning that more bytes could still complete. 0 otherwise.
std::size_t incompleteTailLength(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const std::size_t start = size - back;
        const auto byte = static_cast<unsigned char>(bytes[start]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: keep looking for the lead
        const std::size_t needed = sequenceLength(byte);
        if (needed <= back) return 0;
        // The decoder takes in one ill-formed piece exactly what is a valid prefix.
        std::size_t pos = start;
        text::nextCodePoint(bytes, pos);
        return pos == size ? back : 0;
    }
    return 0;
}

}  // namespace

LineBuffer::LineBuffer(OnLine onLine) : onLine_(std::move(onLine)) {}

void LineBuffer::feed(std::string_view chunk) {
    std::lock_guard guard(lock_);
    pending_.append(chunk);

    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = pending_.find_first_of("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(decodeUTF8(std::string_view(pending_).substr(start, end - start)));
        start = end + 1;  // each separator byte ends a line by itself
    }
    pending_.erase(0, start);

    for (const auto& line : lines) {
        if (!line.empty()) onLine_(line);
    }

    if (pending_.size() > maxPendingBytes) {
        // Hand over an overlong partial line, but never half a character: its
        // first bytes stay and are completed by the next chunk.
        const std::size_t keep = incompleteTailLength(pending_);
        const std::string text = decodeUTF8(std::string_view(pending_).substr(0, pending_.size() - keep));
        pending_.erase(0, pending_.size() - keep);
        if (!text.empty()) onLine_(text);
    }
}

void LineBuffer::flush() {
    std::lock_guard guard(lock_);
    const std::string text = text::trimmed(decodeUTF8(pending_));
    pending_.clear();
    if (!text.empty()) onLine_(text);
}

}  // namespace telvane
