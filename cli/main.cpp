#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TelvaneCore/Shell/CLI.h"
#include "TelvaneCore/Store/StateDirectory.h"

int main(int argc, char** argv) {
    using namespace telvane;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const char* origin = std::getenv(std::string(siteOriginVariable).c_str());
    // The poll only reads: the state folder is neither created nor tidied.
    CLI::Output output =
        CLI::run(arguments, nullptr, StateDirectory::lookedUpDefault(), Date::now(),
                 SiteOrigins::fromVariable(origin ? std::optional<std::string_view>(origin) : std::nullopt));
    for (const auto& line : output.standardOutput) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    for (const auto& line : output.standardError) std::fprintf(stderr, "%s\n", line.c_str());
    return output.exitCode;
}
