#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/APIKeyStatus.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Player/PipOpenTrace.h"
#include "TelvaneCore/Promo/PromoTarget.h"
#include "TelvaneCore/Support/UserDefaults.h"

namespace telvane {

// The Data API key and the site account.
class AccountActions {
public:
    virtual ~AccountActions() = default;
    virtual void refreshKeyStatus() = 0;
    virtual void revealKeyFile() = 0;
    // Both finish later; `done` runs on the main thread when they have.
    virtual void saveAPIKey(std::string key, std::function<void(const APIKeySaveOutcome&)> done) = 0;
    virtual void checkAPIKey(std::function<void()> done) = 0;
    virtual void signIn() = 0;
    virtual void showSubscriptionImport() = 0;
    // Deletes the site's session from the shared web profile.
    virtual void signOut() = 0;
};

// The followed channels.
class ChannelActions {
public:
    virtual ~ChannelActions() = default;
    virtual void addChannel(const std::string& text, const std::string& groupId) = 0;
    virtual void addIdentifiedChannel(const FollowedChannel& channel, const std::string& groupId) = 0;
    virtual void removeChannel(const std::string& handle) = 0;
    virtual void setHidden(const std::string& handle, bool hidden) = 0;
    virtual void setOrder(const std::vector<std::string>& handles, const std::string& groupId) = 0;
    virtual void setGroup(const std::string& handle, const std::string& groupId) = 0;
    virtual void setEpisodesGroup(const std::string& handle, const std::optional<std::string>& groupId) = 0;
    virtual void markSeen(const ChannelStatus& row) = 0;
};

// The groups.
class GroupActions {
public:
    virtual ~GroupActions() = default;
    virtual void renameGroup(const std::string& groupId, const std::string& label) = 0;
    virtual void addGroup(const std::string& label) = 0;
    virtual void deleteGroup(const std::string& groupId) = 0;
    virtual void setGroupOrder(const std::vector<std::string>& groupIds) = 0;
    virtual void setGroupAlerts(const std::string& groupId, bool enabled) = 0;
    virtual void setGroupMode(const std::string& groupId, GroupMode mode) = 0;
};

// Playing and sharing.
class PlaybackActions {
public:
    virtual ~PlaybackActions() = default;
    virtual void openPlayer(const ChannelStatus& row, PipOpenTrace::Source source) = 0;
    virtual void composeTweet(const ChannelStatus& row) = 0;
};

// Saved videos: the files in the downloads folder.
class SaveActions {
public:
    virtual ~SaveActions() = default;
    virtual void showSavedVideos() = 0;
    // Reads the folder again into the model's rows.
    virtual void refreshSaves() = 0;
    virtual void trashWatchedSaves() = 0;
    // Moves one file to the Trash and offers to put it back.
    virtual void trashSavedFile(const std::string& path) = 0;
    virtual void undoLastTrash() = 0;
    virtual void revealSavedFile(const std::string& path) = 0;
    virtual void revealDownloadsFolder() = 0;
    // Opens a player on the file itself.
    virtual void playSavedFile(const std::string& path) = 0;
};

// The application's windows, settings, diagnostics and updates.
class ShellActions {
public:
    virtual ~ShellActions() = default;
    virtual void showSetupWindow(bool firstRun) = 0;
    virtual void clearAlerts() = 0;
    virtual void settingsChanged() = 0;
    virtual void runDiagnostics(const std::optional<FollowedChannel>& channel) = 0;
    virtual void pollNow() = 0;
    virtual void installOrCheckUpdate() = 0;
    virtual void refreshUpdateState() = 0;
    // Installs the waiting update at once, without asking.
    virtual void installWaitingUpdate() = 0;
    // Automatic download and install; turning it on turns on the checks too.
    virtual void setAutomaticUpdates(bool on) = 0;
    virtual void closeSettingsWindow() = 0;
    virtual void openSettingsWindow() = 0;
    virtual void quitApp() = 0;
};

// The panel.
class TrayActions {
public:
    virtual ~TrayActions() = default;
    virtual void setTrayHeight(double height) = 0;
    virtual void tearOffTray() = 0;
    // Hides the panel, then runs the action a moment later (a card link
    // opening its page once the panel has gone).
    virtual void afterTrayDismissed(std::function<void()> action) = 0;
    // The user defaults that also hold the panel's pin state.
    virtual UserDefaults& panelDefaults() = 0;
    // A promoted product's link, in the browser. Stand-ins that do not care
    // keep this one.
    virtual void openPromo(const PromoTarget& target) { (void)target; }
};

// Everything a view may ask of the application controller. The model holds
// it weakly (std::weak_ptr), so an action after the controller is gone does
// nothing.
class AppActions : public AccountActions,
                   public ChannelActions,
                   public GroupActions,
                   public PlaybackActions,
                   public SaveActions,
                   public ShellActions,
                   public TrayActions {};

}  // namespace telvane
