#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Model/WatchEvent.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

// The `telvane` command: one poll printed, its events, or the program's own
// log. It never prints or exits itself: the tool's entry point does.
namespace CLI {

struct Output {
    std::vector<std::string> standardOutput;  // one line each (a line may hold line feeds)
    std::vector<std::string> standardError;
    int exitCode = 0;

    bool operator==(const Output&) const = default;
};

extern const std::string_view helpText;

// The log reader's command line: the program first, then its arguments.
const std::vector<std::string>& logCommandLine();

// `arguments` come without the program path; the first is the command. No
// catalog: the poll builds its own, at `origins`. The state folder is only
// read. A poll that could read none of the channels it asked about, or that
// its deadline (in seconds) cut short, exits 1; standard error tells why.
Output run(const std::vector<std::string>& arguments, std::shared_ptr<CatalogClient> catalog,
           const StateDirectory& directory, Date now, const SiteOrigins& origins = SiteOrigins::standard(),
           double deadline = Watcher::tickDeadline);

// "EVENT wentLive @handle https://…", with "-" for a status without a watch address.
std::string eventLine(const WatchEvent& event);

// The value of an option: the argument after an exact match, else the text
// after "name=" of the first argument that has it, else none.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::string_view name);

// Runs the log reader and shapes its output. `program` is for tests.
Output log(const std::vector<std::string>& commandLine = logCommandLine());

}  // namespace CLI

}  // namespace telvane
