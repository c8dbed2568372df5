#include <cstdio>
#include <string>
#include <vector>

#include "TelvaneCore/Shell/CLI.h"
#include "TelvaneCore/Store/StateDirectory.h"

int main(int argc, char** argv) {
    using namespace telvane;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CLI::Output output = CLI::run(arguments, nullptr, StateDirectory::resolvedDefault(), Date::now());
    for (const auto& line : output.standardOutput) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    for (const auto& line : output.standardError) std::fprintf(stderr, "%s\n", line.c_str());
    return output.exitCode;
}
