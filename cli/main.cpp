/*
 * Runs the command-line interface once. It hands CLI::run the arguments without the program name,
 * the default state folder, the current date, the site origins and the poll deadline read from
 * environment variables. It prints each output line on standard output, then each error line on
 * standard error, and exits with the returned code.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TelvaneCore/Shell/CLI.h"
#include "TelvaneCore/Shell/OneShotPoll.h"
#include "TelvaneCore/Store/StateDirectory.h"

int main(int argc, char** argv) {
    using namespace telvane;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Returns nullopt for an unset variable, so an unset variable and one set to empty text stay
    // apart.
    const auto variable = [](std::string_view name) -> std::optional<std::string_view> {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string_view>(value) : std::nullopt;
    };
    // The poll only reads: the state folder is neither created nor tidied.
    CLI::Output output = CLI::run(arguments, nullptr, StateDirectory::lookedUpDefault(), Date::now(),
                                  SiteOrigins::fromVariable(variable(siteOriginVariable)),
                                  OneShotPoll::deadline(variable(OneShotPoll::deadlineVariable)));
    for (const auto& line : output.standardOutput) std::printf("%s\n", line.c_str());
    // Flushing first keeps every standard output line ahead of the error lines when both go to the
    // same place.
    std::fflush(stdout);
    for (const auto& line : output.standardError) std::fprintf(stderr, "%s\n", line.c_str());
    return output.exitCode;
}
