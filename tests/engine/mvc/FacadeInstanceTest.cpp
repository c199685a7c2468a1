// The process facade: one object however many threads ask for it first.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/mvc/Facade.h"
#include "engine/mvc/SimpleCommand.h"

using namespace engine::mvc;

namespace {

std::atomic<int> gConstructed{0};
std::atomic<bool> gFailNextConstruction{false};

class AppLikeFacade : public Facade {
public:
    // Written out the way the application facade writes its own: check, lock, check, create, store.
    static AppLikeFacade* Instance() {
        if (Facade* f = GetInstanceSlot()) return dynamic_cast<AppLikeFacade*>(f);
        std::lock_guard<std::mutex> lock(StaticLock());
        if (!GetInstanceSlot()) {
            std::unique_ptr<AppLikeFacade> created(new AppLikeFacade());
            created->InitializeFacade();
            SetInstanceSlot(created.release());
        }
        return dynamic_cast<AppLikeFacade*>(GetInstanceSlot());
    }

protected:
    void InitializeController() override { RegisterCommand<SimpleCommand>("Splash"); }

private:
    friend class Facade;
    AppLikeFacade() {
        if (gFailNextConstruction.exchange(false)) throw std::runtime_error("construction failed");
        ++gConstructed;
    }
};

class OtherFacade : public Facade {};

class FacadeInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { gConstructed = 0; }
    void TearDown() override { Facade::DestroyInstance(); }

    // Starts every thread at once on `get` and answers what each one got.
    template <class Get>
    std::vector<Facade*> AskFromThreads(int count, Get get) {
        std::vector<Facade*> got(count, nullptr);
        std::latch start(count);
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                got[i] = get();
            });
        }
        for (auto& t : threads) t.join();
        return got;
    }
};

TEST_F(FacadeInstanceTest, ManyThreadsAtOnceCreateExactlyOneFacade) {
    auto got = AskFromThreads(16, [] { return static_cast<Facade*>(AppLikeFacade::Instance()); });
    EXPECT_EQ(gConstructed, 1);
    ASSERT_NE(got[0], nullptr);
    for (Facade* f : got) EXPECT_EQ(f, got[0]);
    EXPECT_EQ(Facade::GetInstanceSlot(), got[0]);
    EXPECT_TRUE(got[0]->HasCommand("Splash"));  // the second phase ran before anyone saw it
}

TEST_F(FacadeInstanceTest, GetOrCreateInstanceDoesTheSameAndChecksTheType) {
    auto got = AskFromThreads(16, [] { return static_cast<Facade*>(Facade::GetOrCreateInstance<AppLikeFacade>()); });
    EXPECT_EQ(gConstructed, 1);
    for (Facade* f : got) EXPECT_EQ(f, got[0]);
    EXPECT_TRUE(got[0]->HasCommand("Splash"));
    EXPECT_EQ(Facade::GetOrCreateInstance<OtherFacade>(), nullptr);  // another type is stored
    EXPECT_EQ(Facade::GetInstanceSlot(), got[0]);
}

TEST_F(FacadeInstanceTest, FailedConstructionReachesTheCallerAndReleasesTheLock) {
    gFailNextConstruction = true;
    EXPECT_THROW(AppLikeFacade::Instance(), std::runtime_error);
    EXPECT_EQ(Facade::GetInstanceSlot(), nullptr);
    // Would deadlock if the lock were still held.
    AppLikeFacade* facade = AppLikeFacade::Instance();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(gConstructed, 1);
}

TEST_F(FacadeInstanceTest, DestroyInstanceEmptiesTheSlotAndNotifiersFallBackToIt) {
    AppLikeFacade* facade = AppLikeFacade::Instance();
    SimpleCommand loose;  // never dispatched, so bound to no facade of its own
    EXPECT_EQ(&loose.facade(), facade);
    Facade::DestroyInstance();
    EXPECT_EQ(Facade::GetInstanceSlot(), nullptr);
    EXPECT_THROW(loose.facade(), std::logic_error);
    Facade::DestroyInstance();  // nothing to destroy: harmless
}

}  // namespace
