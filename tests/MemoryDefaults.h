/*
 * An in-memory UserDefaults for tests: each read, write and removal goes through the public values
 * map, which a test can also fill or inspect directly.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/UserDefaults.h"

namespace telvane::test {

// User defaults kept in memory, open to the test.
class MemoryDefaults : public UserDefaults {
public:
    std::optional<std::string> string(std::string_view key) const override {
        const auto it = values.find(std::string(key));
        // A missing key gives nullopt, while a key stored with an empty value still gives a value.
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void setString(std::string_view key, std::string_view value) override {
        values[std::string(key)] = std::string(value);
    }
    void remove(std::string_view key) override { values.erase(std::string(key)); }

    std::map<std::string, std::string> values;
};

}  // namespace telvane::test
