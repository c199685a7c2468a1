// The event library: order of calls, disconnecting, and changes from several threads at once.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "host/util/EventLib.h"

namespace {

using lumen::EventLib;
using Handler = EventLib::EventHandler;

// Handlers that write their tag into a shared record when fired.
class EventLibTest : public ::testing::Test {
protected:
    Handler Tagged(const std::string& tag) {
        return Handler([this, tag](const std::any& data) { mCalls += tag + std::any_cast<std::string>(data) + " "; });
    }
    std::string mCalls;
};

TEST_F(EventLibTest, RunsEveryConnectionInOrderAndDisconnectRemovesTheLatest) {
    EventLib event("changed");
    const Handler a = Tagged("A"), b = Tagged("B");
    event.Connect(a);
    event.Connect(b);
    event.Connect(a);
    event.Fire(std::string("1"));
    EXPECT_EQ(mCalls, "A1 B1 A1 ");

    mCalls.clear();
    event.Disconnect(a);
    event.Fire(std::string("2"));
    EXPECT_EQ(mCalls, "A2 B2 ");

    // A copy is the same handler; an equal-looking new one is not.
    mCalls.clear();
    const Handler copyOfB = b;
    event.Disconnect(Tagged("A"));
    event.Disconnect(copyOfB);
    event.Fire(std::string("3"));
    EXPECT_EQ(mCalls, "A3 ");
}

TEST_F(EventLibTest, FiringOrDisconnectingWithoutHandlersDoesNothing) {
    EventLib event("empty");
    event.Fire(std::string("x"));
    event.Disconnect(Tagged("A"));
    event.DisconnectAll();
    event.Connect(Handler());  // an empty handler is not connected
    event.Fire(std::string("x"));
    EXPECT_EQ(mCalls, "");
}

TEST_F(EventLibTest, DisconnectAllRemovesEveryConnectionAndTheEventStaysUsable) {
    EventLib event("reset");
    const Handler a = Tagged("A");
    event.Connect(a);
    event.Connect(a);
    event.Connect(Tagged("B"));
    event.DisconnectAll();
    event.Fire(std::string("1"));
    EXPECT_EQ(mCalls, "");

    event.Connect(a);
    event.Fire(std::string("2"));
    EXPECT_EQ(mCalls, "A2 ");
}

TEST_F(EventLibTest, FireUsesTheHandlersOfTheMomentItStarts) {
    EventLib event("reentrant");
    const Handler late = Tagged("L");
    Handler self;
    // The first handler disconnects itself and connects another while the event is firing.
    self = Handler([&](const std::any&) {
        mCalls += "S ";
        event.Disconnect(self);
        event.Connect(late);
    });
    event.Connect(self);
    event.Connect(Tagged("B"));
    event.Fire(std::string("1"));
    EXPECT_EQ(mCalls, "S B1 ");

    mCalls.clear();
    event.Fire(std::string("2"));
    EXPECT_EQ(mCalls, "B2 L2 ");
}

TEST_F(EventLibTest, TheDataObjectReachesEveryHandlerAsItWasGiven) {
    EventLib event("data");
    int sum = 0;
    const Handler add([&](const std::any& data) { sum += std::any_cast<int>(data); });
    event.Connect(add);
    event.Connect(add);
    event.Fire(21);
    EXPECT_EQ(sum, 42);
}

// Connects and disconnects from many threads at once: every change must survive the races.
TEST(EventLibConcurrencyTest, ConnectAndDisconnectStormsLoseNothing) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 200;
    EventLib event("storm");
    std::vector<std::atomic<int>> calls(THREADS * PER_THREAD);
    std::vector<Handler> handlers;
    for (size_t i = 0; i < calls.size(); ++i) handlers.emplace_back([&calls, i](const std::any&) { calls[i].fetch_add(1); });
    const Handler shared([](const std::any&) {});

    std::latch start(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int k = 0; k < PER_THREAD; ++k) {
                const Handler& mine = handlers[t * PER_THREAD + k];
                // Every handler is connected twice and disconnected once; the shared one is
                // connected and disconnected in pairs, and firing goes on meanwhile.
                event.Connect(mine);
                event.Connect(shared);
                event.Connect(mine);
                event.Disconnect(mine);
                event.Disconnect(shared);
                if (k % 50 == 0) event.Fire(std::any());
            }
        });
    }
    for (auto& thread : threads) thread.join();

    for (auto& count : calls) count.store(0);
    event.Fire(std::any());
    for (size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i].load(), 1) << "handler " << i;

    // A second storm takes every connection away again.
    std::latch again(THREADS);
    threads.clear();
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            again.arrive_and_wait();
            for (int k = 0; k < PER_THREAD; ++k) event.Disconnect(handlers[t * PER_THREAD + k]);
        });
    }
    for (auto& thread : threads) thread.join();
    for (auto& count : calls) count.store(0);
    event.Fire(std::any());
    for (size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i].load(), 0) << "handler " << i;
}

TEST(EventLibConcurrencyTest, ConnectionsOfOneHandlerFromManyThreadsAreAllCounted) {
    constexpr int THREADS = 8;
    constexpr int PER_THREAD = 300;
    EventLib event("counted");
    std::atomic<int> calls{0};
    const Handler one([&](const std::any&) { calls.fetch_add(1); });

    std::latch start(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Even threads connect three and disconnect one per round, odd ones connect one.
            for (int k = 0; k < PER_THREAD; ++k) {
                event.Connect(one);
                if (t % 2 == 0) {
                    event.Connect(one);
                    event.Connect(one);
                    event.Disconnect(one);
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    event.Fire(std::any());
    EXPECT_EQ(calls.load(), (THREADS / 2) * PER_THREAD * 2 + (THREADS / 2) * PER_THREAD);
}

}  // namespace
