// The cache folder's lock across processes: one holder at a time (another process, or another
// holder in this one), kept while the folder itself is emptied or removed, and let go by a
// process that is killed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/util/FolderLock.h"
#include "support/TempDir.h"

namespace {

using lumen::FolderLock;

TEST(FolderLockTest, OneHolderAtATimeAcrossProcessesAndAKilledOneLetsGo) {
    testsupport::TempDir dir;
    const std::string cache = dir.str() + "/cache/1.0.0/";
    EXPECT_EQ(FolderLock::PathFor(cache), dir.str() + "/cache/1.0.0.lock");

    // Another process (Python's flock, as any other program would take it) holds the folder.
    const std::string cmd =
        "exec python3 -c 'import fcntl, os, sys, time\nf = open(sys.argv[1], \"a\")\n"
        "fcntl.flock(f, fcntl.LOCK_EX)\nprint(os.getpid(), flush=True)\ntime.sleep(600)' '" +
        FolderLock::PathFor(cache) + "'";
    std::filesystem::create_directories(dir.str() + "/cache");
    FILE* child = ::popen(cmd.c_str(), "r");
    ASSERT_NE(child, nullptr);
    char said[32] = {};
    ASSERT_NE(std::fgets(said, sizeof(said), child), nullptr);
    const pid_t holder = static_cast<pid_t>(std::stol(said));
    ASSERT_GT(holder, 0);

    FolderLock first(cache);
    EXPECT_FALSE(first.TryLock());
    EXPECT_FALSE(first.held());
    // Killed, it lets go with its descriptors.
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    ::pclose(child);  // waits for it
    EXPECT_TRUE(first.TryLock());
    EXPECT_TRUE(first.TryLock());  // held already

    // A second holder in this process waits like another process; removing the folder itself
    // keeps the lock, which lives beside it.
    FolderLock second(dir.str() + "/cache/1.0.0");
    EXPECT_FALSE(second.TryLock());
    std::filesystem::remove_all(cache);
    EXPECT_FALSE(second.TryLock());
    first.Unlock();
    EXPECT_TRUE(second.TryLock());
    EXPECT_FALSE(first.TryLock());
}

// A hold handed from one lock to another stays one hold: the folder is never free in between,
// and the old lock can no longer let it go.
TEST(FolderLockTest, AHoldTakenOverMovesWithoutAGap) {
    testsupport::TempDir dir;
    const std::string cache = dir.str() + "/cache/1.0.0/";
    FolderLock first(cache), second(cache), other(cache);
    second.TakeOver(first);  // nothing to take
    EXPECT_FALSE(second.held());
    ASSERT_TRUE(first.TryLock());
    second.TakeOver(first);
    EXPECT_FALSE(first.held());
    EXPECT_TRUE(second.held());
    EXPECT_FALSE(other.TryLock());
    first.Unlock();
    EXPECT_FALSE(other.TryLock()) << "the old lock let go of a hold it no longer has";
    second.Unlock();
    EXPECT_TRUE(other.TryLock());
}

}  // namespace
