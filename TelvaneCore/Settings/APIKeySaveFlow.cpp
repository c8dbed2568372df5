/*
 * Carries the key sheet through one save: begin hands out the trimmed key and marks a save
 * running; noController or failed ends it with a note; saved records the outcome and shows a
 * testing line, leaving the save running until tested swaps in the check and ends it.
 */
#include "TelvaneCore/Settings/APIKeySaveFlow.h"

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

constexpr std::string_view savedPrefix = "Saved \u2713 \u2014 ";

}  // namespace

// saving_ is left as it is, so reopening during a save keeps Save disabled.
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
    // saving_ stays true here, so Save stays disabled until tested reports the check.
    typed.clear();
    savedTo_ = outcome.location;
    statusText_ = APIKeyStatusFormat::line(status);
    savedNote_ = outcome.message;
    note_ = savedLine("testing\u2026");
}

void APIKeySaveFlow::tested(const APIKeyCheck& check, Date now) {
    note_ = savedLine(APIKeyStatusFormat::chip(check, now));
    saving_ = false;
}

// "Saved ✓ — <status> — <check>", and on a line of its own what the save had to say.
std::string APIKeySaveFlow::savedLine(std::string_view check) const {
    // With status text S and the check "testing…", this reads "Saved ✓ — S — testing…".
    std::string line = std::string(savedPrefix) + statusText_ + " \u2014 " + std::string(check);
    if (!savedNote_.empty()) line += "\n" + savedNote_;
    return line;
}

bool APIKeySaveFlow::canSave() const { return !saving_ && !text::trimmed(typed).empty(); }

std::string APIKeySaveFlow::saveTitle() const { return saving_ ? "Saving\u2026" : "Save"; }

// Any note, whether an error or the saved line, turns Cancel into Close.
std::string APIKeySaveFlow::dismissTitle() const { return note_ ? "Close" : "Cancel"; }

}  // namespace telvane
