/*
 * A recording AppActions for tests: each override appends one text line to calls, naming the
 * operation and then its arguments in order, so a test can compare the whole sequence of requests
 * as strings. Calls that take a completion invoke it before returning: saveAPIKey answers with
 * saveOutcome and checkAPIKey calls done directly. afterTrayDismissed records the call but never
 * runs its callback. panelDefaults returns the in-memory defaults, so values the model stores can
 * be read back from defaults.values.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "MemoryDefaults.h"
#include "TelvaneUI/AppModel/AppActions.h"

namespace telvane::test {

// Records each call as one line: the operation and its arguments.
class RecordingActions : public AppActions {
public:
    // One entry per call, oldest first, with arguments joined by single spaces; for example,
    // setHidden("quiet", true) gives "setHidden quiet true".
    std::vector<std::string> calls;
    // Returned by panelDefaults; tests read the stored values from defaults.values.
    MemoryDefaults defaults;

    void refreshKeyStatus() override { calls.push_back("refreshKeyStatus"); }
    void revealKeyFile() override { calls.push_back("revealKeyFile"); }
    // What a save answers; the tests of the key sheet set it.
    APIKeySaveOutcome saveOutcome = APIKeySaveOutcome::saved(APIKeyLocation::keychain);
    // Logs the key text itself, then calls done with saveOutcome before returning, so the caller's
    // completion runs synchronously.
    void saveAPIKey(std::string key, std::function<void(const APIKeySaveOutcome&)> done) override {
        calls.push_back("saveAPIKey " + key);
        done(saveOutcome);
    }
    // done runs before checkAPIKey returns, so whatever the caller does on completion happens
    // inside this call.
    void checkAPIKey(std::function<void()> done) override {
        calls.push_back("checkAPIKey");
        done();
    }
    void signIn() override { calls.push_back("signIn"); }
    void signOut() override { calls.push_back("signOut"); }
    void showSubscriptionImport() override { calls.push_back("showSubscriptionImport"); }

    void addChannel(const std::string& text, const std::string& groupId) override {
        calls.push_back("addChannel " + text + " " + groupId);
    }
    // Only channel.handle is recorded; the channel's other fields are left out.
    void addIdentifiedChannel(const FollowedChannel& channel, const std::string& groupId) override {
        calls.push_back("addIdentifiedChannel " + channel.handle + " " + groupId);
    }
    void removeChannel(const std::string& handle) override { calls.push_back("removeChannel " + handle); }
    void setHidden(const std::string& handle, bool hidden) override {
        calls.push_back("setHidden " + handle + (hidden ? " true" : " false"));
    }
    // The handles in the given order, then "in" and the group; for example, {"b", "a"} in "live"
    // gives "setOrder b a in live".
    void setOrder(const std::vector<std::string>& handles, const std::string& groupId) override {
        std::string line = "setOrder";
        for (const auto& h : handles) line += " " + h;
        calls.push_back(line + " in " + groupId);
    }
    void setGroup(const std::string& handle, const std::string& groupId) override {
        calls.push_back("setGroup " + handle + " " + groupId);
    }
    // Only the handle is recorded; the optional group is dropped, as the second argument is for
    // setGroupAlerts and setGroupMode below.
    void setEpisodesGroup(const std::string& handle, const std::optional<std::string>&) override {
        calls.push_back("setEpisodesGroup " + handle);
    }
    // Records the name alone; the status passed in is not inspected.
    void markSeen(const ChannelStatus&) override { calls.push_back("markSeen"); }

    void renameGroup(const std::string& groupId, const std::string& label) override {
        calls.push_back("renameGroup " + groupId + " " + label);
    }
    void addGroup(const std::string& label) override { calls.push_back("addGroup " + label); }
    void deleteGroup(const std::string& groupId) override { calls.push_back("deleteGroup " + groupId); }
    // The ids in the given order, with no group suffix; for example, {"shows", "live"} gives
    // "setGroupOrder shows live".
    void setGroupOrder(const std::vector<std::string>& groupIds) override {
        std::string line = "setGroupOrder";
        for (const auto& id : groupIds) line += " " + id;
        calls.push_back(line);
    }
    void setGroupAlerts(const std::string& groupId, bool) override { calls.push_back("setGroupAlerts " + groupId); }
    void setGroupMode(const std::string& groupId, GroupMode) override { calls.push_back("setGroupMode " + groupId); }

    // The player and tweet calls record only their names; the channel and source are dropped.
    void openPlayer(const ChannelStatus&, PipOpenTrace::Source) override { calls.push_back("openPlayer"); }
    void composeTweet(const ChannelStatus&) override { calls.push_back("composeTweet"); }

    void showSavedVideos() override { calls.push_back("showSavedVideos"); }
    void refreshSaves() override { calls.push_back("refreshSaves"); }
    void trashWatchedSaves() override { calls.push_back("trashWatchedSaves"); }
    void trashSavedFile(const std::string& path) override { calls.push_back("trashSavedFile " + path); }
    void undoLastTrash() override { calls.push_back("undoLastTrash"); }
    void revealSavedFile(const std::string& path) override { calls.push_back("revealSavedFile " + path); }
    void revealDownloadsFolder() override { calls.push_back("revealDownloadsFolder"); }
    void playSavedFile(const std::string& path) override { calls.push_back("playSavedFile " + path); }

    void showSetupWindow(bool) override { calls.push_back("showSetupWindow"); }
    void clearAlerts() override { calls.push_back("clearAlerts"); }
    void settingsChanged() override { calls.push_back("settingsChanged"); }
    void runDiagnostics(const std::optional<FollowedChannel>&) override { calls.push_back("runDiagnostics"); }
    void pollNow() override { calls.push_back("pollNow"); }
    void installOrCheckUpdate() override { calls.push_back("installOrCheckUpdate"); }
    void refreshUpdateState() override { calls.push_back("refreshUpdateState"); }
    void installWaitingUpdate() override { calls.push_back("installWaitingUpdate"); }
    void setAutomaticUpdates(bool on) override {
        // The std::string start makes + join text rather than add to a pointer.
        calls.push_back(std::string("setAutomaticUpdates ") + (on ? "true" : "false"));
    }
    void closeSettingsWindow() override { calls.push_back("closeSettingsWindow"); }
    void openSettingsWindow() override { calls.push_back("openSettingsWindow"); }
    void quitApp() override { calls.push_back("quitApp"); }

    void setTrayHeight(double) override { calls.push_back("setTrayHeight"); }
    void tearOffTray() override { calls.push_back("tearOffTray"); }
    // The callback is dropped unrun, so work that waits for the tray to be dismissed never
    // continues under this recorder.
    void afterTrayDismissed(std::function<void()>) override { calls.push_back("afterTrayDismissed"); }
    // Returns a reference to the member, valid for as long as the recorder lives.
    UserDefaults& panelDefaults() override { return defaults; }
};

}  // namespace telvane::test
