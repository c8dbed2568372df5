#include "TelvaneCore/Settings/APIKeySaveFlow.h"

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

constexpr std::string_view savedPrefix = "Saved \u2713 \u2014 ";

}  // namespace

void APIKeySaveFlow::open() {
    typed.clear();
    note_.reset();
    entering = true;
}

std::optional<std::string> APIKeySaveFlow::begin() {
    std::string key = text::trimmed(typed);
    if (key.empty() || saving_) return std::nullopt;
    saving_ = true;
    note_.reset();
    return key;
}

void APIKeySaveFlow::noController() {
    note_ = "The app is not running.";
    saving_ = false;
}

void APIKeySaveFlow::failed(std::string message) {
    // The typed key stays, to try again.
    note_ = std::move(message);
    saving_ = false;
}

void APIKeySaveFlow::saved(const APIKeySaveOutcome& outcome, const APIKeyStatus& status) {
    typed.clear();
    savedTo_ = outcome.location;
    statusText_ = APIKeyStatusFormat::line(status);
    note_ = std::string(savedPrefix) + statusText_ + " \u2014 testing\u2026";
}

void APIKeySaveFlow::tested(const APIKeyCheck& check, Date now) {
    note_ = std::string(savedPrefix) + statusText_ + " \u2014 " + APIKeyStatusFormat::chip(check, now);
    saving_ = false;
}

bool APIKeySaveFlow::canSave() const { return !saving_ && !text::trimmed(typed).empty(); }

std::string APIKeySaveFlow::saveTitle() const { return saving_ ? "Saving\u2026" : "Save"; }

std::string APIKeySaveFlow::dismissTitle() const { return note_ ? "Close" : "Cancel"; }

}  // namespace telvane
