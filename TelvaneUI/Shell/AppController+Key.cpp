// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QDesktopServices>
#include <QUrl>

#include "TelvaneCore/Catalog/APIKeyCheckMemo.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/OffMain.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The key as the catalog takes it: trimmed, and none when empty.
std::optional<std::string> usableKey(const std::optional<std::string>& key) {
    // An absent key stays absent, and one that trims to nothing also becomes none; for example, "
    // abc " gives "abc" and "   " gives none.
    if (!key) return std::nullopt;
    std::string trimmed = text::trimmed(*key);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

}  // namespace

// Every key lookup in this file goes through here. A controller on a substituted state directory
// that still holds the real resolver gets, instead, a resolver that finds no key and reports the
// keychain as its place, and the refusal is logged.
std::function<ResolvedAPIKey()> AppController::usableKeyResolver() const {
    if (stateDirectoryWasSubstituted && keyResolverIsReal) {
        TelLog::store().error("key: refused the real keyring walk for a test-built controller");
        return [] { return ResolvedAPIKey{std::nullopt, APIKeyLocation::keychain}; };
    }
    return keyResolver;
}

// The same guard for saving: the substitute always answers failed, so saveAPIKey takes its failure
// branch and never re-resolves.
std::function<APIKeySaveOutcome(const std::string&)> AppController::usableKeySaver() const {
    if (stateDirectoryWasSubstituted && keySaverIsReal) {
        TelLog::store().error("key: refused the real keyring write for a test-built controller");
        return [](const std::string&) {
            return APIKeySaveOutcome::failed("a test-built controller may not write to the keyring");
        };
    }
    return keySaver;
}

// hasAPIKey is set before refreshQuotaSummary, which reads it to build the settings line.
void AppController::publishKeyStatus(const ResolvedAPIKey& answer) {
    const APIKeyStatus status = APIKeyStatus::of(answer.key, answer.location, answer.source);
    hasAPIKey = status.hasKey();
    model.setKeyStatus(status);
    refreshQuotaSummary();
}

// The model is touched only when the line's text changed.
void AppController::refreshQuotaSummary() {
    std::string line = quota->settingsLine(hasAPIKey, now());
    if (line != model.quotaSummary()) model.setQuotaSummary(std::move(line));
}

// A saved check comes back only when the memo accepts the current key status and time; in every
// other case, including no memo, the check shows as untested.
void AppController::restoreKeyCheck(Date at) {
    const auto& memo = model.settings().apiKeyCheck;
    if (memo) {
        if (auto check = memo->restored(model.keyStatus(), at)) {
            model.setKeyCheck(*check);
            return;
        }
    }
    model.setKeyCheck(APIKeyCheck::untested());
}

// A memo equal to the saved one writes nothing.
void AppController::recordKeyCheck(Date at) {
    const auto memo = APIKeyCheckMemo::of(model.keyCheck(), model.keyStatus(), at);
    if (memo == model.settings().apiKeyCheck) return;
    AppSettings settings = model.settings();
    settings.apiKeyCheck = memo;
    model.setSettings(settings);
    // A check that answers after the quit's flush: a queued write would be skipped.
    if (didShutDown) {
        (void)writeSettingsNow();
        return;
    }
    applySettingsSoon();
}

// The status is first published empty, so the panel shows no key until the off-main answer comes.
// Each launch resolution takes a new generation, and afterLaunchKey drops any answer whose
// generation is no longer current.
void AppController::resolveKeyAtLaunch() {
    publishKeyStatus(ResolvedAPIKey{});
    auto resolver = usableKeyResolver();
    const std::uint64_t generation = ++keyGeneration_;
    launchKeyResolution = generation;
    // The keyring may wait for the user; the first tick goes ahead without the key.
    runOffMain(
        weak_from_this(), [resolver] { return resolver(); },
        [generation](AppController& self, ResolvedAPIKey answer) { self.afterLaunchKey(generation, answer); });
}

// An answer arriving after shutdown, or from an older launch resolution, is ignored. A catalog is
// installed only when a usable key is found; otherwise the watcher keeps its current one.
void AppController::afterLaunchKey(std::uint64_t generation, const ResolvedAPIKey& answer) {
    if (didShutDown || launchKeyResolution != generation) return;
    publishKeyStatus(answer);
    restoreKeyCheck(now());
    if (const auto key = usableKey(answer.key); key && watcher) watcher->setCatalog(makeCatalog(key));
}

// Only the status is republished here; the watcher's catalog is not replaced.
void AppController::refreshKeyStatus() {
    runOffMain(
        weak_from_this(), [resolver = usableKeyResolver()] { return resolver(); },
        [](AppController& self, ResolvedAPIKey answer) { self.publishKeyStatus(answer); });
}

// Two hops off the main thread: the save, then a fresh lookup. A failed save records its outcome
// and calls done at once. A successful one bumps keySaves, which checkAPIKey compares to see a
// save that lands mid-check.
void AppController::saveAPIKey(std::string key, std::function<void(const APIKeySaveOutcome&)> done) {
    auto saver = usableKeySaver();
    auto resolver = usableKeyResolver();
    runOffMain(
        weak_from_this(), [saver, key] { return saver(key); },
        [resolver, done = std::move(done)](AppController& self, APIKeySaveOutcome outcome) mutable {
            if (outcome.kind == APIKeySaveOutcome::Kind::failed) {
                self.lastSaveOutcome = outcome;
                if (done) done(outcome);
                return;
            }
            ++self.keySaves;
            // The key in use is whatever the lookup now finds: an environment key still wins.
            runOffMain(
                self.weak_from_this(), [resolver] { return resolver(); },
                [outcome, done = std::move(done)](AppController& controller, ResolvedAPIKey answer) {
                    controller.publishKeyStatus(answer);
                    if (controller.watcher)
                        controller.watcher->setCatalog(controller.makeCatalog(usableKey(answer.key)));
                    // A new key's earlier verdict no longer applies, so the check resets to
                    // untested and that reset is recorded.
                    controller.model.setKeyCheck(APIKeyCheck::untested());
                    controller.recordKeyCheck(controller.now());
                    controller.lastSaveOutcome = outcome;
                    if (done) done(outcome);
                });
        });
}

void AppController::checkAPIKey(std::function<void()> done) {
    // One check at a time.
    if (model.keyTesting()) {
        if (done) done();
        return;
    }
    model.setKeyTesting(true);
    runOffMain(
        weak_from_this(), [resolver = usableKeyResolver()] { return resolver(); },
        [done = std::move(done)](AppController& self, ResolvedAPIKey answer) mutable {
            self.publishKeyStatus(answer);
            const auto key = usableKey(answer.key);
            // With no usable key, the verdict is invalid without calling the verifier, and testing
            // ends here.
            if (!key) {
                self.model.setKeyCheck(APIKeyCheck::invalid());
                self.recordKeyCheck(self.now());
                self.model.setKeyTesting(false);
                if (done) done();
                return;
            }
            // The status and save count taken before verifying let finishCheck tell whether its
            // verdict is still about the key in use.
            const APIKeyStatus before = self.model.keyStatus();
            const int savesBefore = self.keySaves;
            runOffMain(
                self.weak_from_this(),
                [verifier = self.keyVerifier, key = *key, meter = self.quota] { return verifier(key, meter); },
                [answer, before, savesBefore, done = std::move(done)](AppController& controller,
                                                                      APIKeyVerdict verdict) mutable {
                    controller.finishCheck(answer, before, savesBefore, verdict, std::move(done));
                });
        });
}

// The quota summary and ledger are refreshed even for a stale or absent verdict, since the
// verifier was handed the shared quota meter. keyTesting is cleared just before done, so a check
// started from done is not turned away.
void AppController::finishCheck(const ResolvedAPIKey&, const APIKeyStatus& before, int savesBefore,
                                const std::optional<APIKeyVerdict>& verdict, std::function<void()> done) {
    const Date at = now();
    // A key saved, or another status published, while the check ran: its verdict is stale.
    if (verdict && keySaves == savesBefore && model.keyStatus() == before) {
        model.setKeyCheck(APIKeyCheck::of(*verdict, at, DataAPIQuota::resetsAt(at)));
        recordKeyCheck(at);
    }
    refreshQuotaSummary();
    // After the quit's last flush a deferred write could be lost: write at once.
    const QuotaStore ledgerStore(stateDirectory);
    if (didShutDown) {
        (void)ledgerStore.save(quota->ledger(now()));
    } else {
        ledgerStore.saveDeferred(quota->ledger(now()));
    }
    model.setKeyTesting(false);
    if (done) done();
}

// When no key file template can be made, nothing is shown. Otherwise the file is revealed where
// the desktop offers that, and it is also handed to the desktop to open.
void AppController::revealKeyFile() {
    const auto url = APIKeyStore::ensureKeyFileTemplate();
    if (!url) return;
    const auto desktop = NotificationRouter::Desktop::system();
    if (desktop.revealFile) desktop.revealFile(toQString(url->string()));
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(url->string())));
}

}  // namespace telvane
