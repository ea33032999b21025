// Linked into the test programs of the layers that work with the shell above
// them: every test runs with the shell's requests set, as in the program.
#include <gtest/gtest.h>

#include "app/Shell.h"

namespace {

class ShellRequestsInstalled : public ::testing::Environment {
public:
    void SetUp() override { InstallShell(); }
};

const ::testing::Environment* const kShell = ::testing::AddGlobalTestEnvironment(new ShellRequestsInstalled);

}  // namespace
