#pragma once

// Paths of this build, defined in a small generated file per test program so that no
// other compile line names the clone's folder (a compiler cache then serves every clone).
namespace telvane::test::paths {
extern const char* const fixtures;
extern const char* const output;
extern const char* const app;
extern const char* const cli;
}  // namespace telvane::test::paths

#define TELVANE_FIXTURES (::telvane::test::paths::fixtures)
#define TELVANE_TEST_OUTPUT (::telvane::test::paths::output)
#define TELVANE_APP_PATH (::telvane::test::paths::app)
#define TELVANE_CLI_PATH (::telvane::test::paths::cli)
