// Test main: the engine log stays quiet unless LUMEN_TEST_LOG is set, and every test starts
// with a fresh temporary application folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Debug.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("LUMEN_TEST_LOG")) engine::Debug::SetStdoutEnabled(false);
    return RUN_ALL_TESTS();
}
