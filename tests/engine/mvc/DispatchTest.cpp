// Sends from inside handlers, registry changes during a dispatch, and failures reaching the sender.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/mvc/Facade.h"
#include "engine/mvc/Mediator.h"
#include "engine/mvc/SimpleCommand.h"

using namespace engine::mvc;

namespace {

// A mediator whose handler is a test-supplied function.
class ScriptedMediator : public Mediator {
public:
    using Handler = std::function<void(ScriptedMediator&, const INotification&)>;
    ScriptedMediator(std::string name, std::vector<std::string> interests, Handler handler)
        : Mediator(std::move(name)), mInterests(std::move(interests)), mHandler(std::move(handler)) {}
    std::vector<std::string> ListNotificationInterests() override { return mInterests; }
    void HandleNotification(const INotification& n) override { mHandler(*this, n); }

private:
    std::vector<std::string> mInterests;
    Handler mHandler;
};

class DispatchTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one starts with its own facade, and
    // nothing registered in one test is seen by the next.
    void SetUp() override { mFacade.InitializeFacade(); }
    void Add(std::string name, std::vector<std::string> interests, ScriptedMediator::Handler handler) {
        mFacade.RegisterMediator(
            std::make_shared<ScriptedMediator>(std::move(name), std::move(interests), std::move(handler)));
    }
    // Builds a handler that writes name<notification, so mediator New hearing A adds "New<A". The
    // lambda keeps the fixture's pointer and may run only while the fixture is alive.
    ScriptedMediator::Handler Record() {
        return [this](ScriptedMediator& m, const INotification& n) { mLog.push_back(m.MediatorName() + "<" + n.Name()); };
    }
    Facade mFacade;
    std::vector<std::string> mLog;
};

// Outer is registered before Late, and both want A. The send of B inside Outer's handler runs
// Inner to its end before it returns, so Inner's entry falls between Outer's two, and Late comes
// last.
TEST_F(DispatchTest, NestedSendIsDeliveredBeforeTheOuterDispatchGoesOn) {
    Add("Outer", {"A"}, [this](ScriptedMediator& m, const INotification&) {
        mLog.push_back("Outer<A begin");
        m.SendNotification("B");
        mLog.push_back("Outer<A end");
    });
    Add("Inner", {"B"}, Record());
    Add("Late", {"A"}, Record());

    mFacade.SendNotification("A");
    EXPECT_EQ(mLog, (std::vector<std::string>{"Outer<A begin", "Inner<B", "Outer<A end", "Late<A"}));
}

TEST_F(DispatchTest, MediatorAddedDuringDispatchHearsOnlyTheNextNotification) {
    bool added = false;
    Add("Adder", {"A"}, [&](ScriptedMediator&, const INotification&) {
        // Without this flag the second send of A would register New again. The first send must
        // leave the log empty although New is already registered by the time it ends.
        if (added) return;
        added = true;
        Add("New", {"A"}, Record());
    });
    mFacade.SendNotification("A");
    EXPECT_TRUE(mLog.empty());
    mFacade.SendNotification("A");
    EXPECT_EQ(mLog, (std::vector<std::string>{"New<A"}));
}

TEST_F(DispatchTest, MediatorRemovedDuringDispatchIsNotCalledAnyMore) {
    Add("Remover", {"A"}, [this](ScriptedMediator&, const INotification&) {
        mLog.push_back("Remover<A");
        // Victim was registered after Remover, so its turn for this same A is still to come when
        // it is taken out.
        mFacade.RemoveMediator("Victim");
    });
    Add("Victim", {"A"}, Record());
    mFacade.SendNotification("A");
    EXPECT_EQ(mLog, (std::vector<std::string>{"Remover<A"}));
}

// The facade's registry holds the only other reference: the mediator must outlive its handler.
TEST_F(DispatchTest, MediatorMayRemoveItselfWhileHandling) {
    Add("Self", {"A"}, [this](ScriptedMediator& m, const INotification& n) {
        // The handler goes on using m, and is itself stored in m, after the registry has let go of
        // it. The dispatch therefore has to hold its own reference until the handler returns.
        mFacade.RemoveMediator(m.MediatorName());
        mLog.push_back(m.MediatorName() + "<" + n.Name());
    });
    Add("Next", {"A"}, Record());
    mFacade.SendNotification("A");
    mFacade.SendNotification("A");
    // The first send reaches Self and then Next, so the removal does not make the dispatch skip
    // the neighbour. The second send finds only Next.
    EXPECT_EQ(mLog, (std::vector<std::string>{"Self<A", "Next<A", "Next<A"}));
}

TEST_F(DispatchTest, CommandRegisteredByACommandRunsOnTheNextSend) {
    struct Second : SimpleCommand {
        void Execute(const INotification&) override { facade().SendNotification("Ran", std::string("second")); }
    };
    struct First : SimpleCommand {
        // Replaces the command under the name that is being executed. The first Go runs only First
        // and sends no Ran; the second Go runs Second, whose Ran reaches Watcher.
        void Execute(const INotification& n) override { facade().RegisterCommand<Second>(n.Name()); }
    };
    Add("Watcher", {"Ran"}, Record());
    mFacade.RegisterCommand<First>("Go");
    mFacade.SendNotification("Go");
    EXPECT_TRUE(mLog.empty());
    mFacade.SendNotification("Go");
    EXPECT_EQ(mLog, (std::vector<std::string>{"Watcher<Ran"}));
}

TEST_F(DispatchTest, FailuresOfCommandsAndMediatorsReachTheSender) {
    struct Failing : SimpleCommand {
        void Execute(const INotification&) override { throw std::runtime_error("command failed"); }
    };
    mFacade.RegisterCommand<Failing>("Cmd");
    EXPECT_THROW(
        {
            try {
                mFacade.SendNotification("Cmd");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "command failed");
                // EXPECT_THROW checks only the type, so the text is compared in here and the same
                // exception is passed on to the outer check.
                throw;
            }
        },
        std::runtime_error);

    // Bad is registered before After, so its exception leaves the dispatch before After is called.
    // The type must arrive unchanged, as out_of_range and not as some general error.
    Add("Bad", {"Med"}, [](ScriptedMediator&, const INotification&) { throw std::out_of_range("handler failed"); });
    Add("After", {"Med"}, Record());
    EXPECT_THROW(mFacade.SendNotification("Med"), std::out_of_range);
    EXPECT_TRUE(mLog.empty());  // the failure ended the dispatch

    // Nothing is left half-done: the facade keeps working.
    mFacade.RemoveMediator("Bad");
    mFacade.SendNotification("Med");
    EXPECT_EQ(mLog, (std::vector<std::string>{"After<Med"}));
}

}  // namespace
