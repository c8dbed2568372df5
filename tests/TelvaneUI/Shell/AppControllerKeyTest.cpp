#include "ControllerFixture.h"

#include <mutex>

#include "TelvaneCore/Catalog/APIKeyCheckMemo.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Settings/SettingsStore.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

const std::string kKey = "AIzaSyExampleExampleExampleExample1234";
const std::string kOtherKey = "AIzaSyOtherOtherOtherOtherOtherOthe9999";

// Where the key lives and what the Data API says of it. Read and written on
// pool threads, so everything goes through the lock; the gates are left
// outside it.
struct KeyWorld {
    std::optional<std::string> stored;       // the keyring's key
    std::optional<std::string> environment;  // wins over the stored one
    bool savesFail = false;
    APIKeyVerdict verdict = APIKeyVerdict::working();
    int verifications = 0;
    int resolutions = 0;
    Gate resolving;
    Gate verifying;
    mutable std::mutex mutex;

    template <class Read>
    auto read(Read r) const {
        std::lock_guard lock(mutex);
        return r();
    }
};

APIKeyCheckMemo keptMemo(Date at) { return APIKeyCheckMemo{APIKeyCheckMemo::Verdict::working, at, "1234"}; }

}  // namespace

struct ControllerKey : ControllerFixture {
    std::shared_ptr<KeyWorld> world = std::make_shared<KeyWorld>();
    int keyChecksPublished = 0;
    int finishedTicks = 0;

    void keepInSettings(const std::optional<APIKeyCheckMemo>& memo) const {
        AppSettings settings = AppSettings::defaults();
        settings.apiKeyCheck = memo;
        ASSERT_TRUE(SettingsStore(state()).save(settings));
    }
    std::optional<APIKeyCheckMemo> memoOnDisk() const { return SettingsStore(state()).load(clock).apiKeyCheck; }
    std::optional<std::int64_t> unitsOnDisk() const {
        FileWriteQueue::shared().flush();
        const auto ledger = QuotaStore(state()).load();
        if (!ledger) return std::nullopt;
        return ledger->units;
    }

    std::shared_ptr<AppController> build() {
        make();
        std::shared_ptr<KeyWorld> w = world;
        controller->keyResolver = [w] {
            w->resolving.pass();
            std::lock_guard lock(w->mutex);
            ++w->resolutions;
            if (w->environment) return ResolvedAPIKey{w->environment, APIKeyLocation::environment};
            return ResolvedAPIKey{w->stored, APIKeyLocation::keyFile};
        };
        controller->keyResolverIsReal = false;
        controller->keySaver = [w](const std::string& typed) {
            std::lock_guard lock(w->mutex);
            if (w->savesFail) return APIKeySaveOutcome::failed("the keyring is locked");
            w->stored = typed;
            return APIKeySaveOutcome::saved(APIKeyLocation::keychain);
        };
        controller->keySaverIsReal = false;
        controller->keyVerifier = [w](const std::string&, std::shared_ptr<DataAPIQuota> meter) {
            w->verifying.pass();
            // The request is counted like any other Data API call.
            meter->record(DataAPICall::videos, kT0);
            std::lock_guard lock(w->mutex);
            ++w->verifications;
            return w->verdict;
        };
        keyChecksPublished = 0;
        finishedTicks = 0;
        QObject::connect(&controller->model, &AppModel::keyCheckChanged, controller.get(),
                         [this] { ++keyChecksPublished; });
        QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [this] { ++finishedTicks; });
        return controller;
    }
    // Starts, and waits for the first tick and the launch key lookup.
    void launch() {
        build();
        controller->start();
        ASSERT_TRUE(spinUntil([&] { return keyChecksPublished >= 1; }));
        ASSERT_TRUE(spinUntil([&] { return finishedTicks >= 1; }));
    }
    // Runs a check to its end.
    void check() {
        bool done = false;
        controller->checkAPIKey([&] { done = true; });
        ASSERT_TRUE(spinUntil([&] { return done; }));
    }

    void TearDown() override {
        world->resolving.open();
        world->verifying.open();
        ControllerFixture::TearDown();
    }
};

TEST_F(ControllerKey, LaunchRestoresTheKeptCheckOnlyForTheSameKey) {
    const APIKeyCheckMemo memo = keptMemo(clock - 100);
    keepInSettings(memo);
    struct Case {
        const char* name;
        std::optional<std::string> key;
        APIKeyCheck check;
    };
    const std::vector<Case> cases = {
        {"no key anywhere", std::nullopt, APIKeyCheck::untested()},
        {"the key of the memo", kKey, APIKeyCheck::working(memo.at)},
        {"another key", kOtherKey, APIKeyCheck::untested()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->stored = c.key;
        catalogKeys.clear();
        launch();
        const APIKeyStatus status = APIKeyStatus::of(c.key, APIKeyLocation::keyFile);
        EXPECT_EQ(controller->model.keyStatus(), status);
        EXPECT_EQ(controller->hasAPIKey, c.key.has_value());
        EXPECT_EQ(controller->model.keyCheck(), c.check);
        EXPECT_EQ(controller->model.quotaSummary(), controller->quota->settingsLine(c.key.has_value(), clock));
        // The watcher gets a key-bearing catalog only when there is a key.
        std::vector<std::optional<std::string>> built{std::nullopt};
        if (c.key) built.push_back(c.key);
        EXPECT_EQ(catalogKeys, built);
        // The launch restores; it does not rewrite the memo.
        EXPECT_EQ(controller->model.settings().apiKeyCheck, memo);
        EXPECT_FALSE(controller->model.keyTesting());

        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        controller.reset();
    }
}

TEST_F(ControllerKey, ALaunchAnswerAfterTheShutdownIsIgnored) {
    world->stored = kKey;
    world->resolving.close();
    build();
    controller->start();
    ASSERT_TRUE(spinUntil([&] { return world->resolving.waiting() == 1; }));
    controller->shutDown();
    world->resolving.open();
    ASSERT_TRUE(spinUntil([&] { return world->read([&] { return world->resolutions; }) == 1; }));
    spinFor(100);
    EXPECT_FALSE(controller->model.keyStatus().hasKey());
    EXPECT_FALSE(controller->hasAPIKey);
    EXPECT_EQ(keyChecksPublished, 0);
    EXPECT_EQ(catalogKeys, std::vector<std::optional<std::string>>{std::nullopt});
}

TEST_F(ControllerKey, ASecondCheckWhileOneRunsReturnsAtOnce) {
    world->stored = kKey;
    launch();
    world->verifying.close();
    bool first = false;
    bool second = false;
    controller->checkAPIKey([&] { first = true; });
    EXPECT_TRUE(controller->model.keyTesting());
    ASSERT_TRUE(spinUntil([&] { return world->verifying.waiting() == 1; }));

    controller->checkAPIKey([&] { second = true; });
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    EXPECT_TRUE(controller->model.keyTesting());

    world->verifying.open();
    ASSERT_TRUE(spinUntil([&] { return first; }));
    EXPECT_FALSE(controller->model.keyTesting());
    EXPECT_EQ(world->read([&] { return world->verifications; }), 1);
    EXPECT_EQ(controller->model.keyCheck(), APIKeyCheck::working(clock));
}

TEST_F(ControllerKey, ACheckWithoutAKeyIsInvalidWithoutARequestAndSavesNoLedger) {
    keepInSettings(keptMemo(clock - 100));
    launch();
    const auto unitsBefore = unitsOnDisk();
    ASSERT_TRUE(unitsBefore.has_value());
    // A call counted since the last save: a ledger save would carry it.
    controller->quota->record(DataAPICall::videos, clock);

    bool done = false;
    controller->checkAPIKey([&] { done = true; });
    EXPECT_TRUE(controller->model.keyTesting());
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_FALSE(controller->model.keyTesting());
    EXPECT_EQ(controller->model.keyCheck(), APIKeyCheck::invalid());
    EXPECT_EQ(world->read([&] { return world->verifications; }), 0);
    // A memo needs a key to recognise: the kept one goes.
    EXPECT_EQ(controller->model.settings().apiKeyCheck, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !memoOnDisk().has_value(); }));
    EXPECT_EQ(unitsOnDisk(), unitsBefore);
}

TEST_F(ControllerKey, ACheckKeepsItsVerdictTheMemoAndTheLedger) {
    struct Case {
        const char* name;
        APIKeyVerdict verdict;
        APIKeyCheck check;
        std::optional<APIKeyCheckMemo> memo;
    };
    const std::vector<Case> cases = {
        {"working", APIKeyVerdict::working(), APIKeyCheck::working(clock), keptMemo(clock)},
        {"invalid", APIKeyVerdict::invalid(), APIKeyCheck::invalid(),
         APIKeyCheckMemo{APIKeyCheckMemo::Verdict::invalid, clock, "1234"}},
        {"quota exceeded", APIKeyVerdict::quotaExceeded(), APIKeyCheck::quotaExceeded(DataAPIQuota::resetsAt(clock)),
         std::nullopt},
        {"offline", APIKeyVerdict::offline(), APIKeyCheck::offline(), std::nullopt},
        {"failed", APIKeyVerdict::failed("HTTP 500"), APIKeyCheck::failed("HTTP 500"), std::nullopt},
    };
    world->stored = kKey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keepInSettings(keptMemo(clock - 100));
        world->verdict = c.verdict;
        launch();
        ASSERT_EQ(controller->model.keyCheck(), APIKeyCheck::working(clock - 100));
        const std::int64_t unitsBefore = controller->quota->unitsToday(clock);

        check();
        EXPECT_FALSE(controller->model.keyTesting());
        EXPECT_EQ(controller->model.keyCheck(), c.check);
        EXPECT_EQ(controller->model.settings().apiKeyCheck, c.memo);
        ASSERT_TRUE(spinUntil([&] { return memoOnDisk() == c.memo; }));
        // The request is in the ledger on disk and in the summary.
        EXPECT_EQ(controller->quota->unitsToday(clock), unitsBefore + 1);
        EXPECT_EQ(unitsOnDisk(), unitsBefore + 1);
        EXPECT_EQ(controller->model.quotaSummary(), controller->quota->settingsLine(true, clock));

        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        controller.reset();
    }
}

// The quit's flush has run when the answer comes: the verdict is written
// at once, as the units it cost are.
TEST_F(ControllerKey, ACheckAnsweringAfterTheQuitKeepsItsVerdict) {
    world->stored = kKey;
    keepInSettings(std::nullopt);
    launch();
    const std::int64_t unitsBefore = controller->quota->unitsToday(clock);
    world->verifying.close();
    bool done = false;
    controller->checkAPIKey([&] { done = true; });
    ASSERT_TRUE(spinUntil([&] { return world->verifying.waiting() == 1; }));

    controller->quitApp();
    world->verifying.open();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(memoOnDisk(), keptMemo(clock));
    EXPECT_EQ(unitsOnDisk(), unitsBefore + 1);
}

TEST_F(ControllerKey, AKeyChangeWhileTheCheckWaitsDropsTheVerdict) {
    struct Case {
        const char* name;
        std::function<void(ControllerKey&)> meanwhile;
        APIKeyCheck check;
    };
    const std::vector<Case> cases = {
        {"a key saved",
         [](ControllerKey& t) {
             bool saved = false;
             t.controller->saveAPIKey(kKey, [&](const APIKeySaveOutcome&) { saved = true; });
             ASSERT_TRUE(spinUntil([&] { return saved; }));
             ASSERT_EQ(t.controller->keySaves, 1);
         },
         APIKeyCheck::untested()},
        {"a save refused",
         [](ControllerKey& t) {
             {
                 std::lock_guard lock(t.world->mutex);
                 t.world->savesFail = true;
             }
             bool answered = false;
             t.controller->saveAPIKey(kOtherKey, [&](const APIKeySaveOutcome&) { answered = true; });
             ASSERT_TRUE(spinUntil([&] { return answered; }));
             ASSERT_EQ(t.controller->keySaves, 0);
         },
         APIKeyCheck::working(clock)},
        {"another key found",
         [](ControllerKey& t) {
             {
                 std::lock_guard lock(t.world->mutex);
                 t.world->environment = kOtherKey;
             }
             t.controller->refreshKeyStatus();
             ASSERT_TRUE(spinUntil([&] {
                 return t.controller->model.keyStatus() == APIKeyStatus::withKey("9999", APIKeyLocation::environment);
             }));
         },
         APIKeyCheck::untested()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(world->mutex);
            world->stored = kKey;
            world->environment.reset();
            world->savesFail = false;
        }
        keepInSettings(std::nullopt);
        launch();
        ASSERT_EQ(controller->model.keyCheck(), APIKeyCheck::untested());
        const std::int64_t unitsBefore = controller->quota->unitsToday(clock);

        world->verifying.close();
        bool done = false;
        controller->checkAPIKey([&] { done = true; });
        ASSERT_TRUE(spinUntil([&] { return world->verifying.waiting() == 1; }));
        c.meanwhile(*this);
        world->verifying.open();
        ASSERT_TRUE(spinUntil([&] { return done; }));

        EXPECT_EQ(controller->model.keyCheck(), c.check);
        EXPECT_FALSE(controller->model.keyTesting());
        EXPECT_EQ(controller->model.settings().apiKeyCheck,
                  APIKeyCheckMemo::of(c.check, controller->model.keyStatus(), clock));
        // The ledger is saved either way.
        EXPECT_EQ(unitsOnDisk(), unitsBefore + 1);

        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        controller.reset();
    }
}

TEST_F(ControllerKey, ASaveUsesWhateverKeyTheLookupThenFinds) {
    struct Case {
        const char* name;
        bool fails;
        APIKeySaveOutcome outcome;
        APIKeyStatus status;
        APIKeyCheck check;
        std::optional<APIKeyCheckMemo> memo;
        std::vector<std::optional<std::string>> catalogs;
    };
    const std::vector<Case> cases = {
        // An environment key still wins over the saved one.
        {"saved",
         false,
         APIKeySaveOutcome::saved(APIKeyLocation::keychain),
         APIKeyStatus::withKey("9999", APIKeyLocation::environment),
         APIKeyCheck::untested(),
         std::nullopt,
         {std::nullopt, kKey, kOtherKey}},
        {"refused",
         true,
         APIKeySaveOutcome::failed("the keyring is locked"),
         APIKeyStatus::withKey("1234", APIKeyLocation::keyFile),
         APIKeyCheck::working(clock - 100),
         keptMemo(clock - 100),
         {std::nullopt, kKey}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard lock(world->mutex);
            world->stored = kKey;
            world->environment.reset();
            world->savesFail = c.fails;
        }
        keepInSettings(keptMemo(clock - 100));
        catalogKeys.clear();
        launch();
        {
            std::lock_guard lock(world->mutex);
            world->environment = kOtherKey;
        }

        std::optional<APIKeySaveOutcome> answered;
        controller->saveAPIKey("AIzaSyTypedTypedTypedTypedTypedTyped5678",
                               [&](const APIKeySaveOutcome& outcome) { answered = outcome; });
        ASSERT_TRUE(spinUntil([&] { return answered.has_value(); }));
        EXPECT_EQ(*answered, c.outcome);
        EXPECT_EQ(controller->lastSaveOutcome, c.outcome);
        EXPECT_EQ(controller->keySaves, c.fails ? 0 : 1);
        EXPECT_EQ(controller->model.keyStatus(), c.status);
        EXPECT_EQ(controller->model.keyCheck(), c.check);
        EXPECT_EQ(controller->model.settings().apiKeyCheck, c.memo);
        ASSERT_TRUE(spinUntil([&] { return memoOnDisk() == c.memo; }));
        EXPECT_EQ(catalogKeys, c.catalogs);

        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        controller.reset();
    }
}

TEST_F(ControllerKey, TheQuotaSummaryIsPublishedOnlyWhenItsLineChanges) {
    world->stored = kKey;
    launch();
    int published = 0;
    QObject::connect(&controller->model, &AppModel::quotaSummaryChanged, controller.get(), [&] { ++published; });

    controller->refreshQuotaSummary();
    EXPECT_EQ(published, 0);

    controller->quota->record(DataAPICall::videos, clock);
    controller->refreshQuotaSummary();
    EXPECT_EQ(published, 1);
    EXPECT_EQ(controller->model.quotaSummary(), controller->quota->settingsLine(true, clock));
    EXPECT_NE(controller->model.quotaSummary().find("1 / 10,000 units"), std::string::npos);
}
