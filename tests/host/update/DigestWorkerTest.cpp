#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BackgroundWork.h"
#include "host/update/detail/DigestWorker.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Digests, taken by a few threads, each from the file as it is (references from Python's
// hashlib); a file that cannot be read gives the reason reading it here would have given; jobs
// count as background work until done, and a worker that goes away with jobs left leaves none.
TEST(DigestWorkerTest, DigestsFilesAndCountsThemAsBackgroundWork) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "a.bin", std::ios::binary) << std::string(300'000, 'a');
    std::ofstream(dir.path() / "empty.bin", std::ios::binary).flush();
    const size_t before = engine::BackgroundWork::Pending();
    {
        lumen::DigestWorker worker;
        auto a = worker.Submit(dir.str() + "/a.bin");
        auto empty = worker.Submit(dir.str() + "/empty.bin");
        auto missing = worker.Submit(dir.str() + "/missing.bin");
        for (const auto* job : {missing.get(), a.get(), empty.get()})
            ASSERT_TRUE(worker.Wait(*job, Clock::now() + std::chrono::seconds(10))) << job->path;
        EXPECT_EQ(a->md5, "92712d77c46f3ee77d7ac6caba4fe2ba");
        EXPECT_EQ(empty->md5, "d41d8cd98f00b204e9800998ecf8427e");
        EXPECT_TRUE(missing->md5.empty());
        EXPECT_NE(missing->error.find("md5file() fail"), std::string::npos) << missing->error;
        EXPECT_EQ(engine::BackgroundWork::Pending(), before);

        std::vector<std::shared_ptr<const lumen::DigestWorker::Job>> left;
        for (int i = 0; i < 50; ++i) left.push_back(worker.Submit(dir.str() + "/a.bin"));
        EXPECT_GT(engine::BackgroundWork::Pending(), before);
    }
    EXPECT_EQ(engine::BackgroundWork::Pending(), before)
        << "dropped jobs still counted: headless frames would wait for them";
}

}  // namespace
