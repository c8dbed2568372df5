#include "TelvaneCore/Support/PageText.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <simdjson.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::string_view view(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool isSpaceByte(char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

// Pages run to megabytes and a cut scans most of one, so both scans look at
// 64 bytes at a time: one bit a byte for each character that matters.
constexpr std::size_t blockSize = 64;

#if defined(__SSE2__)
std::uint64_t bitsOf(__m128i equal) { return static_cast<std::uint32_t>(_mm_movemask_epi8(equal)); }
#endif

struct BlockBits {
    std::uint64_t quote = 0;
    std::uint64_t backslash = 0;
    std::uint64_t open = 0;
    std::uint64_t close = 0;
};

// `block` has 64 readable bytes. Inlined into each build of the scan.
[[gnu::always_inline]] inline BlockBits classify(const char* block) {
    BlockBits bits;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    __m128i bytes[blockSize / 16];
    __m128i backslashes = _mm_setzero_si128();
    for (unsigned i = 0; i < blockSize / 16; ++i) {
        bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const unsigned shift = 16 * i;
        bits.quote |= bitsOf(_mm_cmpeq_epi8(bytes[i], quote)) << shift;
        bits.open |= bitsOf(_mm_cmpeq_epi8(bytes[i], open)) << shift;
        bits.close |= bitsOf(_mm_cmpeq_epi8(bytes[i], close)) << shift;
        backslashes = _mm_or_si128(backslashes, _mm_cmpeq_epi8(bytes[i], backslash));
    }
    // Few blocks hold a backslash; only they need to know where.
    if (_mm_movemask_epi8(backslashes) != 0) {
        for (unsigned i = 0; i < blockSize / 16; ++i)
            bits.backslash |= bitsOf(_mm_cmpeq_epi8(bytes[i], backslash)) << (16 * i);
    }
#else
    for (unsigned i = 0; i < blockSize; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        switch (block[i]) {
            case '"': bits.quote |= bit; break;
            case '\\': bits.backslash |= bit; break;
            case '{': bits.open |= bit; break;
            case '}': bits.close |= bit; break;
            default: break;
        }
    }
#endif
    return bits;
}

// Bit i set when an odd number of bits 0…i are set in `x`.
[[gnu::always_inline]] inline std::uint64_t prefixXor(std::uint64_t x) {
    for (unsigned shift = 1; shift < blockSize; shift *= 2) x ^= x << shift;
    return x;
}

// Where the scan stands between blocks.
struct ScanState {
    bool inString = false;
    bool escape = false;  // the block's first byte is escaped
    std::size_t depth = 0;
};

// The quotes of a block that open or close a string, walking the quotes and
// backslashes in order: inside a string a backslash escapes the next byte,
// outside one it is an ordinary byte. Updates the string and escape state.
std::uint64_t stringQuotesWalked(const BlockBits& bits, ScanState& state) {
    constexpr auto none = static_cast<unsigned>(blockSize + 1);
    std::uint64_t quotes = 0;
    // Position of the byte an escape covers (the block's size: the next block's first).
    unsigned escaped = state.escape ? 0 : none;
    for (std::uint64_t rest = bits.quote | bits.backslash; rest != 0; rest &= rest - 1) {
        const auto at = static_cast<unsigned>(std::countr_zero(rest));
        if (at == escaped) continue;
        const std::uint64_t bit = std::uint64_t{1} << at;
        if ((bits.quote & bit) != 0) {
            quotes |= bit;
            state.inString = !state.inString;
        } else if (state.inString) {
            escaped = at + 1;
        }
    }
    state.escape = escaped == blockSize;
    return quotes;
}

// On x86-64 the scan is built twice and picked at load time: with the
// processor's population count where it has one (every one of the last
// fifteen years). Not under the sanitizers: the picker runs while the program
// is being loaded, before their runtime is ready for its instrumented code.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define SCAN_BUILDS __attribute__((target_clones("popcnt", "default")))
#else
#define SCAN_BUILDS
#endif

// Offset of the brace closing the object that opens at `open`, or npos.
SCAN_BUILDS std::size_t objectEnd(std::string_view text, std::size_t open) {
    ScanState state;
    char tail[blockSize];
    for (std::size_t start = open; start < text.size(); start += blockSize) {
        const char* block = text.data() + start;
        const std::size_t length = text.size() - start;
        if (length < blockSize) {
            // Spaces mean nothing to the scan.
            std::memset(tail, ' ', blockSize);
            std::memcpy(tail, block, length);
            block = tail;
        }
        const BlockBits bits = classify(block);
        const bool wasInString = state.inString;
        const std::uint64_t quotes = bits.backslash != 0 || state.escape ? stringQuotesWalked(bits, state) : bits.quote;
        // Set for every byte inside a string (an opening quote included).
        const std::uint64_t inside = prefixXor(quotes) ^ (wasInString ? ~std::uint64_t{0} : 0);
        state.inString = (inside >> 63) != 0;
        const std::uint64_t opens = bits.open & ~inside;
        const std::uint64_t closes = bits.close & ~inside;
        const auto closeCount = static_cast<std::size_t>(std::popcount(closes));
        if (state.depth > closeCount) {
            // The object cannot end in this block.
            state.depth = state.depth + static_cast<std::size_t>(std::popcount(opens)) - closeCount;
            continue;
        }
        for (std::uint64_t braces = opens | closes; braces != 0; braces &= braces - 1) {
            const auto at = static_cast<unsigned>(std::countr_zero(braces));
            if (((opens >> at) & 1) != 0) {
                ++state.depth;
            } else if (--state.depth == 0) {
                return start + at;
            }
        }
    }
    return npos;
}

std::optional<std::string> objectAt(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isSpaceByte(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '{') return std::nullopt;
    const std::size_t close = objectEnd(text, pos);
    if (close == npos) return std::nullopt;
    return PageText::decodeRepairing(text.substr(pos, close - pos + 1), PageText::resultPadding);
}

// Byte offset just past the first occurrence of `marker`, or npos.
std::size_t markerEnd(std::string_view marker, std::string_view text) {
    const std::size_t at = PageText::find(text, marker);
    return at == npos ? npos : at + marker.size();
}

}  // namespace

std::size_t PageText::find(std::string_view text, std::string_view marker, std::size_t from) {
    if (from > text.size() || text.size() - from < marker.size()) return npos;
    if (marker.empty()) return from;
    const char* const base = text.data();
    std::size_t at = from;
#if defined(__SSE2__)
    // Candidates are where the marker's first and last bytes both match;
    // only they are compared whole.
    if (marker.size() > 2) {
        const std::size_t last = marker.size() - 1;
        const __m128i firstByte = _mm_set1_epi8(marker.front());
        const __m128i lastByte = _mm_set1_epi8(marker.back());
        const auto candidates16 = [&](const char* p) {
            const auto load = [](const char* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
            return _mm_and_si128(_mm_cmpeq_epi8(load(p), firstByte), _mm_cmpeq_epi8(load(p + last), lastByte));
        };
        for (; at + last + blockSize <= text.size(); at += blockSize) {
            const char* p = base + at;
            const __m128i c0 = candidates16(p);
            const __m128i c1 = candidates16(p + 16);
            const __m128i c2 = candidates16(p + 32);
            const __m128i c3 = candidates16(p + 48);
            // Most blocks hold no candidate: one test for all four parts.
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3))) == 0) continue;
            std::uint64_t candidates = bitsOf(c0) | bitsOf(c1) << 16 | bitsOf(c2) << 32 | bitsOf(c3) << 48;
            for (; candidates != 0; candidates &= candidates - 1) {
                const std::size_t hit = at + static_cast<unsigned>(std::countr_zero(candidates));
                if (std::memcmp(base + hit + 1, marker.data() + 1, marker.size() - 2) == 0) return hit;
            }
        }
    }
#endif
    const void* hit = ::memmem(base + at, text.size() - at, marker.data(), marker.size());
    if (hit == nullptr) return npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - base);
}

std::string PageText::decodeRepairing(std::string_view bytes, std::size_t extraCapacity) {
    std::string out;
    if (simdjson::validate_utf8(bytes.data(), bytes.size())) {
        out.reserve(bytes.size() + extraCapacity);
        out.assign(bytes);
        return out;
    }
    out.reserve(bytes.size() + 16 + extraCapacity);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        const char32_t c = text::nextCodePoint(bytes, pos);
        if (c == U'\uFFFD' && !(pos - start == 3 && bytes.substr(start, 3) == "\xEF\xBF\xBD")) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(bytes.substr(start, pos - start));
        }
    }
    return out;
}

std::optional<std::string> PageText::after(std::string_view marker, std::string_view text, std::int64_t limit) {
    const std::size_t start = markerEnd(marker, text);
    if (start == npos) return std::nullopt;
    if (limit <= 0 || start >= text.size()) return std::string();
    const std::size_t available = text.size() - start;
    const std::size_t length =
        static_cast<std::uint64_t>(limit) < available ? static_cast<std::size_t>(limit) : available;
    return decodeRepairing(text.substr(start, length));
}

std::optional<std::string> PageText::after(std::span<const std::uint8_t> marker, std::span<const std::uint8_t> utf8,
                                           std::int64_t limit) {
    return after(view(marker), view(utf8), limit);
}

std::optional<std::string> PageText::jsonObject(std::string_view marker, std::string_view text) {
    const std::size_t pos = markerEnd(marker, text);
    if (pos == npos) return std::nullopt;
    return objectAt(text, pos);
}

std::optional<std::string> PageText::jsonObject(std::span<const std::uint8_t> marker,
                                                std::span<const std::uint8_t> utf8) {
    return jsonObject(view(marker), view(utf8));
}

std::optional<std::string> PageText::jsonObject(std::string_view marker, std::string_view fallback,
                                                std::string_view text, std::optional<std::size_t> firstFallback) {
    const std::size_t first = firstFallback ? *firstFallback : find(text, fallback);
    if (!marker.ends_with(fallback)) {
        if (auto object = jsonObject(marker, text)) return object;
        if (first == npos) return std::nullopt;
        return objectAt(text, first + fallback.size());
    }
    // The marker ends in the fallback, so one search finds both: the
    // marker's first occurrence is the first fallback its lead precedes.
    const std::string_view lead = marker.substr(0, marker.size() - fallback.size());
    if (first == npos) return std::nullopt;
    for (std::size_t at = first; at != npos; at = find(text, fallback, at + 1)) {
        if (at < lead.size() || text.substr(at - lead.size(), lead.size()) != lead) continue;
        if (auto object = objectAt(text, at + fallback.size())) return object;
        if (at == first) return std::nullopt;
        break;
    }
    return objectAt(text, first + fallback.size());
}

}  // namespace telvane
