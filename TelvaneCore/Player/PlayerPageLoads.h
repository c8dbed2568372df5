#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace telvane {

// The page loads started in each player web view, so that a load still
// waiting for the consent cookies is dropped once a newer one started; and
// whether the cookies were set, which happens once per process. Web views
// are known by a number the web layer gives them.
class PlayerPageLoads {
public:
    using View = std::uint64_t;

    // One more load in the view; its number (1 for the first).
    std::int64_t next(View view);
    void forget(View view) { loads_.erase(view); }
    [[nodiscard]] std::optional<std::int64_t> current(View view) const;

    // Page loads skip the cookie step once the first cookie completion ran.
    bool consentSet() const { return consentSet_; }
    // A cookie completion for load `number`: whether the page is still to be
    // loaded (the view exists and started nothing since). Sets the consent
    // flag either way.
    bool consentCompleted(View view, bool viewExists, std::int64_t number);
    // A sign-out may have deleted them: the next page load sets them again.
    void forgetConsent() { consentSet_ = false; }

private:
    std::map<View, std::int64_t> loads_;
    bool consentSet_ = false;
};

}  // namespace telvane
