#pragma once

// Small helpers shared by the tests: a temporary folder, file reading and
// writing, and fixture paths.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace telvane::test {

namespace fs = std::filesystem;

// A fresh folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "telvane-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline fs::path fixture(const std::string& relative) { return fs::path(TELVANE_FIXTURES) / relative; }

// The recorded body of a "*.mock.json" exchange (its response.responseBody).
inline std::string mockBody(const std::string& relative) {
    const auto wrapper = nlohmann::json::parse(readFile(fixture(relative)));
    return wrapper.at("response").at("responseBody").get<std::string>();
}

// What a log budget's "… N lines dropped" line counts: the digits of
// `text`, which holds that line's text and no other digits.
inline std::int64_t droppedCount(std::string_view text) {
    std::int64_t count = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') count = count * 10 + (c - '0');
    }
    return count;
}

// A page post's length as a web view's message gate measures it: the JSON
// text of the body in a one-element array, in UTF-16 units.
inline std::size_t gatedLength(const nlohmann::json& body) {
    std::size_t units = 0;
    for (const char c : nlohmann::json::array({body}).dump()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace telvane::test
