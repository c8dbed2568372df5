/*
 * Runs the command-line tool. run reads the first argument as a command and then polls the
 * followed channels once, prints the help, or reads the app's system journal. A poll takes an
 * optional roster from --channels or --store, loads the app state in readOnly mode, runs
 * OneShotPoll and returns the tray menu as text, followed by one EVENT line per event for once and
 * watch. The poll outcome supplies the error lines and the exit code. log runs journalctl with a
 * fixed argument list and a stripped environment, then reshapes its output. Each path returns an
 * Output of stdout lines, stderr lines and an exit code.
 */
#include "TelvaneCore/Shell/CLI.h"

#include <algorithm>
#include <cstdlib>

#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Shell/OneShotPoll.h"
#include "TelvaneCore/State/AppState.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/ProcessRunner.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/MenuTexts.h"

namespace telvane {

// Returned as one stdout line for help, -h and --help, and also for an unknown command.
const std::string_view CLI::helpText =
    "telvane — follow YouTube channels and notice when they go live\n"
    "\n"
    "usage:\n"
    "  telvane menu [--channels @a,@b] [--store <path>]\n"
    "  telvane once [--channels @a,@b] [--store <path>]\n"
    "  telvane log\n"
    "  telvane help\n"
    "\n"
    "commands:\n"
    "  menu              one poll of the followed channels, printed as the tray's menu\n"
    "                    (the default; an option alone, such as --channels, runs it too)\n"
    "  once              the same poll, then one line per event it raised:\n"
    "                    \"EVENT <kind> @handle <watch address>\" (alias: watch)\n"
    "  app               the same as menu, with a hint on starting the tray program\n"
    "  log               the last hour of the app's own system log, ready to paste\n"
    "                    (alias: logs; it ends with journalctl's own exit status)\n"
    "  help              this text (also -h and --help)\n"
    "\n"
    "options:\n"
    "  --channels @a,@b  poll these channels instead of the followed ones: handles,\n"
    "                    channel ids or channel addresses, separated by commas\n"
    "  --store <path>    poll the channels of this channels file (a channels.json)\n"
    "                    instead; --channels wins when both are given\n"
    "\n"
    "exit status:\n"
    "  0                 the poll read at least one channel, or none is followed\n"
    "  1                 no channel could be read, or the poll's deadline passed first\n"
    "                    (standard error says why), or an option's value is unusable\n"
    "  2                 unknown command\n"
    "\n"
    "env:\n"
    "  YOUTUBE_API_KEY   optional Data API v3 key (never required; page discover works without it).\n"
    "                    Units the CLI spends are not counted on the app's quota meter.\n"
    "  TELVANE_SITE_ORIGIN\n"
    "                    http://127.0.0.1:<port> or http://localhost:<port>: poll a local\n"
    "                    stand-in for the site instead (any other value is ignored)\n"
    "  TELVANE_POLL_DEADLINE\n"
    "                    seconds the poll may wait on the site, above 0 and at most 60\n"
    "                    (the default)";

namespace {

// What journalctl prints, on standard output, when it matched nothing.
constexpr std::string_view noEntriesLine = "-- No entries --";
// What it prints, on standard error, when it finds no journal at all.
constexpr std::string_view noJournalText = "No journal files were found";

// Splits on separator. With keepEmpty false, empty pieces are dropped, so "@a,,@b," gives
// {"@a","@b"}. With it true, "a\n\nb\n" gives {"a","","b",""}, and empty input gives {""}.
std::vector<std::string> splitLines(std::string_view whole, bool keepEmpty, char separator = '\n') {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = whole.find(separator, start);
        std::string_view piece =
            whole.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (keepEmpty || !piece.empty()) lines.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Each failure here is one "telvane: "-prefixed stderr line, with no stdout and exit code 1.
CLI::Output failed(std::string text) { return {{}, {"telvane: " + std::move(text)}, 1}; }

// The roster the poll follows instead of the stored one, if any.
Result<std::optional<std::vector<FollowedChannel>>> rosterOverride(const std::vector<std::string>& arguments) {
    // --channels is checked first, so it wins when --store is also given.
    if (auto channels = CLI::optionValue(arguments, "--channels")) {
        std::vector<std::string> pieces;
        for (auto& piece : splitLines(*channels, false, ',')) pieces.push_back(std::move(piece));
        // If no piece parses to a channel the list is empty, which is an error naming the whole
        // option value.
        auto parsed = WatchList::mergingKnown(WatchList::parse(pieces));
        if (parsed.empty()) return std::unexpected(Error::from(TelvaneError::invalidHandle(*channels)));
        return parsed;
    }
    if (auto store = CLI::optionValue(arguments, "--store")) {
        const fs::path path(*store);
        // A folder is refused with a hint that names the channels file inside it. An error while
        // checking the path counts as not a folder.
        if (std::error_code error; fs::is_directory(path, error)) {
            return failure(path.string() + " is a folder; --store takes a channels file, such as " +
                           (path / ChannelStore::filename).string());
        }
        auto read = ChannelStore(path).read();
        if (!read) return std::unexpected(read.error());
        return std::move(*read);
    }
    // Neither option was given: a successful result that holds no roster.
    return std::optional<std::vector<FollowedChannel>>{};
}

// The values every poll shares, built once by run. directory and origins are held by reference, so
// a PollRun must not outlive them.
struct PollRun {
    const StateDirectory& directory;
    Date now;
    const SiteOrigins& origins;
    double deadline;
};

CLI::Output poll(const std::vector<std::string>& arguments, std::shared_ptr<CatalogClient> catalog, const PollRun& run,
                 bool printEvents) {
    auto roster = rosterOverride(arguments);
    if (!roster) return failed(roster.error().description);
    // The state is loaded in readOnly mode, not the settingAside mode the app's own reads default
    // to.
    const AppState state = AppState::load(run.directory, run.now, *roster, StateReadMode::readOnly);
    OneShotPoll::Outcome outcome = OneShotPoll::run(state, std::move(catalog), run.now, run.origins, run.deadline);
    CLI::Output output;
    // The menu is always the first stdout line; event lines follow it only when printEvents is
    // set.
    output.standardOutput.push_back(renderMenuModel(outcome.tick.model, run.now));
    if (printEvents)
        for (const auto& event : outcome.tick.events) output.standardOutput.push_back(CLI::eventLine(event));
    output.standardError = OneShotPoll::errorLines(outcome, "telvane");
    output.exitCode = OneShotPoll::exitStatus(outcome);
    return output;
}

}  // namespace

const std::vector<std::string>& CLI::logCommandLine() {
    // Resolved once per process. journalctl is looked up on PATH, or on /usr/bin:/bin when PATH is
    // unset, with /usr/bin/journalctl when it is not found. The entries are those for the telvane
    // identifier over the last hour.
    static const std::vector<std::string> line = [] {
        const char* path = std::getenv("PATH");
        auto program = ProcessRunner::findInPath("journalctl", path ? path : "/usr/bin:/bin");
        return std::vector<std::string>{program ? program->string() : std::string("/usr/bin/journalctl"),
                                        "--identifier=telvane", "--since=-1h", "--output=short-iso", "--no-pager"};
    }();
    return line;
}

std::optional<std::string> CLI::optionValue(const std::vector<std::string>& arguments, std::string_view name) {
    auto exact = std::ranges::find(arguments, name);
    // "--name value" is tried before "--name=value", and the first exact match wins: with
    // {"--store", "--channels", "@a"}, --store gives "--channels". When a bare flag is the last
    // argument it has no value, and the = form is still searched.
    if (exact != arguments.end() && std::next(exact) != arguments.end()) return *std::next(exact);
    const std::string prefix = std::string(name) + "=";
    for (const auto& argument : arguments)
        if (argument.starts_with(prefix)) return argument.substr(prefix.size());
    return std::nullopt;
}

std::string CLI::eventLine(const WatchEvent& event) {
    std::string_view prefix;
    switch (event.kind) {
        case WatchEvent::Kind::wentLive: prefix = "EVENT wentLive "; break;
        case WatchEvent::Kind::becameUpcoming: prefix = "EVENT upcoming "; break;
        case WatchEvent::Kind::startingSoon: prefix = "EVENT startingSoon "; break;
        case WatchEvent::Kind::ended: prefix = "EVENT ended "; break;
        case WatchEvent::Kind::newDailyUpload: prefix = "EVENT newDailyUpload "; break;
    }
    const std::string& handle = event.status.channel.handle;
    std::string line(prefix);
    // A handle stored without its @ gets one, so "abc" prints as @abc; a missing watch address
    // prints "-".
    if (!handle.starts_with('@')) line += '@';
    line += handle;
    line += ' ';
    line += event.status.watchURL.value_or("-");
    return line;
}

CLI::Output CLI::log(const std::vector<std::string>& commandLine) {
    ProcessRunner::Request request;
    // The command line must not be empty: its first element is the program and the rest are its
    // arguments.
    request.program = commandLine.front();
    request.arguments.assign(commandLine.begin() + 1, commandLine.end());
    // HOME is passed on, empty when unset, next to a fixed C.UTF-8 locale.
    const char* home = std::getenv("HOME");
    // Nothing else inherited: the reader's output must not depend on the user's locale.
    request.environment = std::map<std::string, std::string>{{"HOME", home ? home : ""}, {"LC_ALL", "C.UTF-8"}};
    auto ran = ProcessRunner::run(request);
    if (!ran) return failed("could not run journalctl: " + ran.error().description);
    const std::string out = text::repairedUTF8(ran->out);
    const std::string err = text::repairedUTF8(ran->err);
    // journalctl's no-journal message on stderr makes the whole run a failure, whatever its exit
    // status.
    if (err.find(noJournalText) != std::string::npos)
        return failed("no system journal is reachable here, so there is no log to show");
    Output output;
    output.standardError = splitLines(err, false);
    // In every other case the exit code is journalctl's own, even when lines were printed.
    output.exitCode = ran->status;
    // Only no output at all, or the exact "-- No entries --" line once trimmed, counts as an empty
    // log.
    const bool nothing = out.empty() || text::trimmed(out) == noEntriesLine;
    if (!nothing) {
        // Empty lines are kept, so the log pastes as journalctl printed it.
        output.standardOutput = splitLines(out, true);
    } else if (ran->succeeded()) {
        output.standardOutput = {"(nothing from " + std::string(AppIdentity::bundleId) + " in the last hour)"};
    } else {
        // A failed run is not an empty log: say how it ended.
        output.standardError.insert(output.standardError.begin(),
                                    "telvane: journalctl ended with status " + std::to_string(ran->status));
    }
    return output;
}

CLI::Output CLI::run(const std::vector<std::string>& arguments, std::shared_ptr<CatalogClient> catalog,
                     const StateDirectory& directory, Date now, const SiteOrigins& origins, double deadline) {
    const PollRun pollRun{directory, now, origins, deadline};
    // No arguments at all runs menu with no options.
    if (arguments.empty()) return poll({}, std::move(catalog), pollRun, false);
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // The options after the command word are passed on without it.
    if (command == "once" || command == "watch") return poll(rest, std::move(catalog), pollRun, true);
    if (command == "menu") return poll(rest, std::move(catalog), pollRun, false);
    if (command == "app") {
        Output output = poll(rest, std::move(catalog), pollRun, false);
        // The launch hint goes first on stderr, and only when the poll exited 0.
        if (output.exitCode == 0)
            output.standardError.insert(output.standardError.begin(),
                                        "launch Telvane for the tray UI (cmake --build --preset release --target "
                                        "Telvane && build/release/App/Telvane)");
        return output;
    }
    if (command == "log" || command == "logs") return log();
    if (command == "help" || command == "-h" || command == "--help") return {{std::string(helpText)}, {}, 0};
    // A first argument that is an option, such as --channels @a, runs menu with every argument as
    // an option.
    if (command.starts_with('-')) return poll(arguments, std::move(catalog), pollRun, false);
    // Any other word prints the help on stdout, names the command on stderr, and exits with 2.
    return {{std::string(helpText)}, {"unknown command: " + command}, 2};
}

}  // namespace telvane
