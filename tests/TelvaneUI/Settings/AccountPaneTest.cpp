/*
 * Tests the Account pane's site sign-in row, its API key rows and the key sheet, against a
 * controller that holds its answers. HeldKeyActions records calls like RecordingActions but keeps
 * the save and check callbacks until the test runs them. That lets a test look at the pane while a
 * save or a key test is under way, then release the answers in any order. AccountRig opens the
 * pane with that controller, pins the key section's clock and key-file hook, and reads widgets by
 * object name. The sheet cases follow a key from Set API Key… through typing, saving and the
 * published status and check, to the note the sheet ends with.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "SettingsRig.h"
#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneUI/Settings/APIKeySection.h"
#include "TelvaneUI/Settings/APIKeySheet.h"
#include "TelvaneUI/Settings/AccountPane.h"

namespace telvane {
namespace {

using test::SettingsRig;

const Date accountNow = Date::fromUnix(1'800'000'000);
const QString typedKey = QStringLiteral("AIzaSyTypedTypedTypedTypedTypedTyped5678");

// A controller whose key operations answer when the test says, as the real
// one does later on the main thread; a check asked for during a check
// returns at once, as the real one's does.
class HeldKeyActions : public test::RecordingActions {
public:
    explicit HeldKeyActions(AppModel& model) : model_(model) {}
    // Set by saveAPIKey. The test calls it with an outcome to finish the save.
    std::function<void(const APIKeySaveOutcome&)> pendingSave;
    // Set by checkAPIKey. It clears keyTesting and then calls the pane's callback.
    std::function<void()> pendingCheck;

    void saveAPIKey(std::string key, std::function<void(const APIKeySaveOutcome&)> done) override {
        calls.push_back("saveAPIKey " + key);
        pendingSave = std::move(done);
    }
    void checkAPIKey(std::function<void()> done) override {
        calls.push_back("checkAPIKey");
        // A check asked for while one is testing answers at once and stores nothing, so
        // pendingCheck still ends the earlier check.
        if (model_.keyTesting()) {
            done();
            return;
        }
        // keyTesting is raised here, so the pane shows a test under way until pendingCheck runs.
        model_.setKeyTesting(true);
        pendingCheck = [this, done = std::move(done)] {
            model_.setKeyTesting(false);
            done();
        };
    }

private:
    AppModel& model_;
};

struct AccountRig {
    SettingsRig rig;
    // Declared after rig, so the model it refers to is already built when it is.
    std::shared_ptr<HeldKeyActions> held = std::make_shared<HeldKeyActions>(rig.model);
    APIKeySection* section = nullptr;

    explicit AccountRig(bool keyFileIsTheKeyHome = false) {
        // The rig and the model both get the held controller, so every press is recorded in
        // held->calls.
        rig.actions = held;
        rig.model.setActions(held);
        auto& window = rig.open(SettingsPane::account);
        section = dynamic_cast<AccountPane*>(window.paneView(SettingsPane::account))->keySection();
        section->now = [] { return accountNow; };
        section->keyFileIsTheKeyHome = [keyFileIsTheKeyHome] { return keyFileIsTheKeyHome; };
        // Redraws the key section with the pinned clock and hook in place.
        section->refresh();
    }
    template <class Widget>
    Widget* find(const char* name) const {
        return rig.find<Widget>(name);
    }
    QString text(const char* name) const {
        if (auto* label = find<QLabel>(name)) return label->text();
        if (auto* button = find<QAbstractButton>(name)) return button->text();
        // A missing widget gives a text that names it, so a failed comparison shows which name was
        // absent.
        return QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    }
    bool shown(const char* name) const {
        auto* widget = find<QWidget>(name);
        // A missing widget counts as not shown.
        return widget != nullptr && widget->isVisible();
    }
};

TEST(AccountPane, TheSiteAccountFollowsTheSignInFlag) {
    AccountRig a;
    const struct {
        bool signedIn;
        const char* subtitle;
        const char* button;
        const char* footer;
        const char* call;
    } states[] = {
        {false, "Signed out", "Sign In to YouTube…",
         "Signed out, players show ads and hit YouTube’s bot wall more often.", "signIn"},
        {true, "Signed in on this computer", "Sign Out",
         "Players use your account: Premium means no ads, and fewer bot walls.", "signOut"},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.button);
        // Flipped while shown: the row follows without reopening.
        a.rig.model.setYoutubeSignedIn(s.signedIn);
        EXPECT_EQ(a.text("account.subtitle"), QString::fromUtf8(s.subtitle));
        EXPECT_EQ(a.text("account.signInOut"), QString::fromUtf8(s.button));
        EXPECT_EQ(a.text("account.footer"), QString::fromUtf8(s.footer));
        // Each footer also carries a tooltip.
        EXPECT_FALSE(a.find<QLabel>("account.footer")->toolTip().isEmpty());
        a.held->calls.clear();
        a.find<QPushButton>("account.signInOut")->click();
        EXPECT_EQ(a.held->calls, std::vector<std::string>{s.call});
    }
    // Without a controller the buttons do nothing.
    a.rig.model.setActions({});
    a.held->calls.clear();
    a.find<QPushButton>("account.signInOut")->click();
    a.find<QPushButton>("account.testKey")->click();
    a.find<QPushButton>("account.openKeyFile")->click();
    EXPECT_TRUE(a.held->calls.empty());
}

TEST(AccountPane, KeyRowsByStatusAndCheck) {
    AccountRig a;
    // Showing the pane looked the key up again.
    EXPECT_EQ(a.held->calls, std::vector<std::string>{"refreshKeyStatus"});
    EXPECT_EQ(a.text("account.keyStatus"),
              QStringLiteral("No key set — polling is free; multi-stream discovery falls back to the free path."));
    EXPECT_FALSE(a.shown("account.testKey"));
    EXPECT_FALSE(a.shown("account.today"));
    EXPECT_TRUE(a.shown("account.setKey"));
    EXPECT_TRUE(a.shown("account.enableAPI"));
    EXPECT_FALSE(a.shown("account.openKeyFile"));

    a.rig.model.setQuotaSummary("YouTube API today: 12 / 10,000 units · 0 / 100 searches · resets in 5h 3m");
    a.rig.model.setKeyStatus(APIKeyStatus::withKey("wxyz", APIKeyLocation::keychain));
    // A key shows four dots, its last four characters, and where it is kept.
    EXPECT_EQ(a.text("account.keyStatus"), QStringLiteral("Key ••••wxyz in the keyring"));
    EXPECT_TRUE(a.shown("account.testKey"));
    EXPECT_EQ(a.text("account.today"),
              QStringLiteral("YouTube API today: 12 / 10,000 units · 0 / 100 searches · resets in 5h 3m"));

    // Neutral chip states are expected in the placeholder colour of the chip's parent palette.
    const QColor secondary =
        a.find<QLabel>("account.keyChip")->parentWidget()->palette().color(QPalette::PlaceholderText);
    const struct {
        APIKeyCheck check;
        const char* chip;
        QColor colour;
    } checks[] = {
        {APIKeyCheck::working(accountNow), "Working (checked just now)", QColor::fromRgbF(0.44f, 0.85f, 0.50f)},
        {APIKeyCheck::invalid(), "Invalid key", QColor::fromRgbF(1.0f, 0.22f, 0.18f)},
        {APIKeyCheck::quotaExceeded(accountNow + 3 * 3600 + 120), "Quota exceeded until Pacific midnight (in 3h 2m)",
         QColor::fromRgbF(0.96f, 0.65f, 0.14f)},
        {APIKeyCheck::offline(), "Offline", secondary},
        {APIKeyCheck::untested(), "Untested", secondary},
        {APIKeyCheck::failed("HTTP 500"), "Couldn’t check — HTTP 500", secondary},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.chip);
        a.rig.model.setKeyCheck(c.check);
        const QLabel* chip = a.find<QLabel>("account.keyChip");
        EXPECT_EQ(chip->text(), QString::fromUtf8(c.chip));
        // Colours are compared by name, the #rrggbb form, so rounding in fromRgbF does not matter.
        EXPECT_EQ(chip->palette().color(QPalette::WindowText).name(), c.colour.name());
    }

    a.held->calls.clear();
    a.find<QPushButton>("account.testKey")->click();
    EXPECT_EQ(a.held->calls, std::vector<std::string>{"checkAPIKey"});
    // While the held check runs, the button reads Testing… and is off. pendingCheck ends the check
    // and restores it.
    EXPECT_EQ(a.text("account.testKey"), QStringLiteral("Testing…"));
    EXPECT_FALSE(a.find<QPushButton>("account.testKey")->isEnabled());
    EXPECT_TRUE(a.shown("account.keyTesting"));
    a.held->pendingCheck();
    EXPECT_EQ(a.text("account.testKey"), QStringLiteral("Test Key"));
    EXPECT_TRUE(a.find<QPushButton>("account.testKey")->isEnabled());
}

// A keyring that is locked, has no login keyring or whose prompt was cancelled: the key file took the key.
APIKeySaveOutcome refusedToKeyFile() {
    // A save into the key file that carries the store's refusal note as its message.
    APIKeySaveOutcome outcome = APIKeySaveOutcome::saved(APIKeyLocation::keyFile);
    outcome.message = APIKeyStore::keyringRefusalNote();
    return outcome;
}
// The expected note for that case: the save line, then the refusal note on a second line.
const std::string refusedNote =
    "Saved ✓ — Key ••••5678 in the key file — Invalid key\n" + APIKeyStore::keyringRefusalNote();

// The sheet from "Set API Key…" through a save and its test, with each answer a controller can give.
TEST(AccountPane, TheKeySheetSavesAndTests) {
    const struct {
        const char* name;
        bool keyFileIsTheKeyHome;
        bool testRunning;  // "Test Key" pressed before the save
        APIKeySaveOutcome outcome;
        const char* storageMentions;
        APIKeyCheck checkAfter;  // what the controller publishes when the test ends
        const char* note;        // after the test
        // Field text after the save: cleared when the key was saved, and kept exactly as typed,
        // leading space included, after a failure.
        QString fieldAfter;
    } cases[] = {
        {"saved to the keyring and working", false, false, APIKeySaveOutcome::saved(APIKeyLocation::keychain),
         "login keyring", APIKeyCheck::working(accountNow),
         "Saved ✓ — Key ••••5678 in the keyring — Working (checked just now)", QString()},
        {"the keyring refuses", false, false, APIKeySaveOutcome::failed("Keyring error 2: the collection is locked"),
         "login keyring", APIKeyCheck::untested(), "Keyring error 2: the collection is locked",
         QStringLiteral(" ") + typedKey},
        {"no keyring answers: the key file", true, false, APIKeySaveOutcome::saved(APIKeyLocation::keyFile),
         "kept in the key file", APIKeyCheck::invalid(), "Saved ✓ — Key ••••5678 in the key file — Invalid key",
         QString()},
        {"the keyring refuses it: the key file takes it", false, false, refusedToKeyFile(), "login keyring",
         APIKeyCheck::invalid(), refusedNote.c_str(), QString()},
        {"a save while a test runs", false, true, APIKeySaveOutcome::saved(APIKeyLocation::keychain), "login keyring",
         APIKeyCheck::working(accountNow), "Saved ✓ — Key ••••5678 in the keyring — Untested", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, with the key-file hook set as the case says. The
        // open-key-file button shows only where the key file is the home.
        AccountRig a(c.keyFileIsTheKeyHome);
        EXPECT_EQ(a.shown("account.openKeyFile"), c.keyFileIsTheKeyHome);
        // Starts from a stored key ending 1234, so the note's 5678 can only come from the save.
        a.rig.model.setKeyStatus(APIKeyStatus::withKey("1234", APIKeyLocation::keychain));
        // The running case starts a check before the save. That check's callback stays held until
        // the end of the case.
        if (c.testRunning) a.find<QPushButton>("account.testKey")->click();
        a.held->calls.clear();

        a.find<QPushButton>("account.setKey")->click();
        auto* sheet = a.section->sheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isVisible());
        auto* field = a.find<QLineEdit>("account.keyField");
        auto* save = a.find<QPushButton>("account.keySave");
        auto* dismiss = a.find<QPushButton>("account.keyDismiss");
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(a.text("account.keyStorage").contains(QString::fromUtf8(c.storageMentions)))
            << a.text("account.keyStorage").toStdString();
        EXPECT_FALSE(save->isEnabled());
        // Spaces alone leave Save off.
        test::typeText(field, QStringLiteral("   "));
        EXPECT_FALSE(save->isEnabled());
        field->clear();
        test::typeText(field, QStringLiteral(" ") + typedKey);
        EXPECT_TRUE(save->isEnabled());
        EXPECT_EQ(dismiss->text(), QStringLiteral("Cancel"));

        save->click();
        // The key was typed with a leading space but is sent without it.
        EXPECT_EQ(a.held->calls, std::vector<std::string>{"saveAPIKey " + typedKey.toStdString()});
        EXPECT_EQ(save->text(), QStringLiteral("Saving…"));
        EXPECT_FALSE(save->isEnabled());
        save->click();  // a second press while saving does nothing
        EXPECT_EQ(a.held->calls.size(), 1U);

        // The controller publishes the new status before it answers.
        if (c.outcome.kind == APIKeySaveOutcome::Kind::saved) {
            a.rig.model.setKeyStatus(APIKeyStatus::withKey("5678", c.outcome.location));
            a.rig.model.setKeyCheck(APIKeyCheck::untested());
        }
        a.held->pendingSave(c.outcome);
        // After a saved outcome the pane asks for a check, and while that check is held the note's
        // first line ends "testing…". In the running case, checkAPIKey answered at once, so the
        // note already carries the Untested chip.
        if (c.outcome.kind == APIKeySaveOutcome::Kind::saved) {
            EXPECT_TRUE(a.text("account.saveNote").section(u'\n', 0, 0).endsWith(QStringLiteral(" — testing…")) ||
                        c.testRunning)
                << a.text("account.saveNote").toStdString();
            if (!c.testRunning) {
                // Save keeps its busy label until the check ends. The case's verdict is then
                // published and the check released.
                EXPECT_EQ(save->text(), QStringLiteral("Saving…"));
                a.rig.model.setKeyCheck(c.checkAfter);
                a.held->pendingCheck();
            }
        }
        // A failed save ends with its failure message as the note.
        EXPECT_EQ(a.text("account.saveNote"), QString::fromUtf8(c.note));
        EXPECT_TRUE(a.shown("account.saveNote"));
        EXPECT_EQ(field->text(), c.fieldAfter);
        EXPECT_EQ(save->text(), QStringLiteral("Save"));
        EXPECT_EQ(dismiss->text(), QStringLiteral("Close"));
        // After a save into the key file, the storage text names the key file.
        if (c.outcome.location == APIKeyLocation::keyFile && c.outcome.kind == APIKeySaveOutcome::Kind::saved) {
            EXPECT_TRUE(a.text("account.keyStorage").contains(QStringLiteral("kept in the key file")))
                << a.text("account.keyStorage").toStdString();
        }
        // Wherever the key file holds the key, the pane offers to open it.
        EXPECT_EQ(a.shown("account.openKeyFile"),
                  c.outcome.kind == APIKeySaveOutcome::Kind::saved && c.outcome.location == APIKeyLocation::keyFile);
        if (c.testRunning) {
            // The older test's verdict comes last, and the note keeps the save's chip.
            a.held->pendingCheck();
            EXPECT_EQ(a.text("account.saveNote"), QString::fromUtf8(c.note));
        }
        // Dismiss now reads Close, and pressing it hides the sheet.
        dismiss->click();
        EXPECT_FALSE(sheet->isVisible());
    }
}

TEST(AccountPane, ClosingTheSheetDuringASaveKeepsItGoing) {
    AccountRig a;
    a.find<QPushButton>("account.setKey")->click();
    test::typeText(a.find<QLineEdit>("account.keyField"), typedKey);
    a.find<QPushButton>("account.keySave")->click();
    // Escape in the field hides the sheet while the save is still held.
    test::pressKey(a.find<QLineEdit>("account.keyField"), Qt::Key_Escape);
    EXPECT_FALSE(a.section->sheet()->isVisible());

    // Reopened, the sheet has an empty field and no note. Save still reads Saving… because the
    // held save has not answered.
    a.find<QPushButton>("account.setKey")->click();
    EXPECT_TRUE(a.section->sheet()->isVisible());
    EXPECT_EQ(a.find<QLineEdit>("account.keyField")->text(), QString());
    EXPECT_FALSE(a.shown("account.saveNote"));
    EXPECT_EQ(a.text("account.keySave"), QStringLiteral("Saving…"));

    a.rig.model.setKeyStatus(APIKeyStatus::withKey("5678", APIKeyLocation::keychain));
    // The answers arrive while the sheet is shown, and the note ends with the Offline chip.
    a.held->pendingSave(APIKeySaveOutcome::saved(APIKeyLocation::keychain));
    a.rig.model.setKeyCheck(APIKeyCheck::offline());
    a.held->pendingCheck();
    EXPECT_EQ(a.text("account.saveNote"), QStringLiteral("Saved ✓ — Key ••••5678 in the keyring — Offline"));
    EXPECT_EQ(a.text("account.keySave"), QStringLiteral("Save"));

    // Without a controller a save says so.
    a.rig.model.setActions({});
    a.find<QPushButton>("account.setKey")->click();
    test::typeText(a.find<QLineEdit>("account.keyField"), typedKey);
    a.find<QPushButton>("account.keySave")->click();
    // With no controller the save gives a note at once instead of a busy Save.
    EXPECT_EQ(a.text("account.saveNote"), QStringLiteral("The app is not running."));
}

}  // namespace
}  // namespace telvane

namespace telvane {
namespace {

// Tab from the sidebar walks the pane, the account's button, the console links, then
// "Set API Key…": the keyboard reaches the sheet without the pointer.
TEST(AccountPane, TabFromTheSidebarReachesSetAPIKey) {
    AccountRig a;
    QWidget* at = a.rig.window->findChild<QWidget*>(QStringLiteral("settings.sidebar"));
    ASSERT_NE(at, nullptr);
    std::vector<std::string> walked;
    // Follows the focus chain until it loops back to the sidebar or eight stops are gathered. Only
    // visible, enabled widgets that take Tab focus count.
    for (QWidget* next = at->nextInFocusChain(); next != at && walked.size() < 8; next = next->nextInFocusChain()) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) != 0) {
            // The pane view is recorded as "pane", and every other stop by its object name.
            walked.push_back(qobject_cast<SettingsPaneView*>(next) != nullptr ? "pane"
                                                                              : next->objectName().toStdString());
        }
    }
    // Only the first five stops are compared, so widgets after Set API Key… do not matter.
    ASSERT_GE(walked.size(), 5U);
    EXPECT_EQ(std::vector<std::string>(walked.begin(), walked.begin() + 5),
              (std::vector<std::string>{"pane", "account.signInOut", "account.enableAPI", "account.createKey",
                                        "account.setKey"}));
}

}  // namespace
}  // namespace telvane
