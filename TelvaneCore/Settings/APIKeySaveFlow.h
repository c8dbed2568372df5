#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The key sheet's own state through one save: what is typed, the note under
// the field, and whether a save (with the test that follows it) is running.
// The widgets show it and feed it the controller's answers; a save goes on
// when the sheet is closed, and reopening the sheet does not forget it.
class APIKeySaveFlow {
public:
    // "Set API Key…": an empty field and no note; a running save goes on.
    void open();

    // Save pressed: the trimmed key to store, or nothing when there is none
    // or a save is already running.
    [[nodiscard]] std::optional<std::string> begin();
    // The controller is gone.
    void noController();
    void failed(std::string message);
    // The key is stored; `status` as published after the save.
    void saved(const APIKeySaveOutcome& outcome, const APIKeyStatus& status);
    // The test after the save is over, run or skipped; `check` as published now.
    void tested(const APIKeyCheck& check, Date now);

    std::string typed;
    bool entering = false;

    bool saving() const { return saving_; }
    const std::optional<std::string>& note() const { return note_; }
    // Where the last save put the key, once one has.
    const std::optional<APIKeyLocation>& savedTo() const { return savedTo_; }
    bool canSave() const;
    std::string saveTitle() const;
    std::string dismissTitle() const;

private:
    std::string savedLine(std::string_view check) const;

    bool saving_ = false;
    std::optional<std::string> note_;
    std::string statusText_;
    std::string savedNote_;  // the save's own word on where the key went
    std::optional<APIKeyLocation> savedTo_;
};

}  // namespace telvane
