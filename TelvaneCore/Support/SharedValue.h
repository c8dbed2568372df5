#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace telvane {

// A read-only value that many holders share instead of each holding a copy:
// a tick hands the same values to every channel's task, and a copy each grows
// with the roster squared. Copies of a SharedValue share one value; an empty
// one reads as T's default value.
template <class T>
class SharedValue {
public:
    SharedValue() = default;
    template <class U>
    requires(!std::same_as<std::remove_cvref_t<U>, SharedValue> && std::constructible_from<T, U&&>)
        SharedValue(U&& value)  // NOLINT(google-explicit-constructor): assigned like the value it holds
        : value_(std::make_shared<const T>(std::forward<U>(value))) {}

    const T& get() const {
        static const T empty{};
        return value_ ? *value_ : empty;
    }
    operator const T&() const { return get(); }  // NOLINT(google-explicit-constructor)

private:
    std::shared_ptr<const T> value_;
};

}  // namespace telvane
