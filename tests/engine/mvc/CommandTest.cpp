/*
 * Exercises how a facade turns notifications into commands: a name is registered with a command
 * type or a factory, a send under that name builds a command and runs it before returning, and
 * removal stops it. The test commands write what they see to static storage, because the facade
 * creates them and the test has no handle on the objects. The fixture clears that storage and
 * initializes a new facade before each of its tests. The last test uses a subclass instead, to
 * check when the initialization hooks run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mvc/Facade.h"
#include "engine/mvc/SimpleCommand.h"

using namespace engine::mvc;

namespace {

// Function-local statics live as long as the process, so lines from one test would show up in the
// next without the reset in SetUp.
struct Trace {
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static int& Made() {
        static int made = 0;
        return made;
    }
};

// Records every run with its own object address, the body and the type.
class RecordCommand : public SimpleCommand {
public:
    // Counting constructions tells a new object per send apart from one object that is run
    // repeatedly.
    RecordCommand() { ++Trace::Made(); }
    void Execute(const INotification& n) override {
        // any_cast throws on an empty any, hence the marker. A body that is present must hold
        // exactly a std::string; a const char* would throw too.
        std::string body = n.Body().has_value() ? std::any_cast<std::string>(n.Body()) : "<none>";
        Trace::Lines().push_back(n.Name() + ":" + body + ":" + n.Type());
    }
};

// Runs once and unregisters itself, the way a one-shot step does.
class OnceCommand : public SimpleCommand {
public:
    void Execute(const INotification& n) override {
        Trace::Lines().push_back("once");
        // The name comes from the notification, so the command removes the registration that
        // triggered it while that send is still running.
        facade().RemoveCommand(n.Name());
    }
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Trace::Lines().clear();
        Trace::Made() = 0;
        mFacade.InitializeFacade();
    }
    Facade mFacade;
};

TEST_F(CommandTest, RunsANewCommandPerNotificationInsideTheSendWithBodyAndType) {
    mFacade.RegisterCommand<RecordCommand>("Go");
    ASSERT_TRUE(mFacade.HasCommand("Go"));

    mFacade.SendNotification("Go", std::string("first"), "kind");
    ASSERT_EQ(Trace::Lines(), (std::vector<std::string>{"Go:first:kind"}));  // ran inside the call
    mFacade.SendNotification("Go");
    mFacade.SendNotification("Other", std::string("ignored"));

    EXPECT_EQ(Trace::Lines(), (std::vector<std::string>{"Go:first:kind", "Go:<none>:"}));
    // Two sends under "Go" give two objects; the send under "Other" constructs nothing.
    EXPECT_EQ(Trace::Made(), 2);
}

TEST_F(CommandTest, FactoryFormIsCalledForEveryNotification) {
    int calls = 0;
    mFacade.RegisterCommand("Go", [&calls] {
        ++calls;
        return std::unique_ptr<ICommand>(std::make_unique<RecordCommand>());
    });
    mFacade.SendNotification("Go", std::string("a"));
    mFacade.SendNotification("Go", std::string("b"));
    // A command kept from the first send would leave this at 1.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Trace::Lines(), (std::vector<std::string>{"Go:a:", "Go:b:"}));
    // An empty factory is refused at registration, before a send could try to call it.
    EXPECT_THROW(mFacade.RegisterCommand("Bad", Facade::CommandFactory{}), std::invalid_argument);
}

TEST_F(CommandTest, RemovedCommandNoLongerRunsAndReRegisteringRunsItOnce) {
    mFacade.RegisterCommand<RecordCommand>("Go");
    mFacade.RemoveCommand("Go");
    EXPECT_FALSE(mFacade.HasCommand("Go"));
    mFacade.SendNotification("Go");
    EXPECT_TRUE(Trace::Lines().empty());

    mFacade.RemoveCommand("Never");  // unknown name: nothing happens

    // Registering twice and again after a removal must not leave extra listeners behind.
    mFacade.RegisterCommand<RecordCommand>("Go");
    mFacade.RegisterCommand<RecordCommand>("Go");
    mFacade.SendNotification("Go");
    EXPECT_EQ(Trace::Lines().size(), 1u);
}

TEST_F(CommandTest, CommandThatRemovesItselfRunsExactlyOnce) {
    mFacade.RegisterCommand<OnceCommand>("Restart");
    mFacade.SendNotification("Restart");
    mFacade.SendNotification("Restart");
    EXPECT_EQ(Trace::Lines(), (std::vector<std::string>{"once"}));
    EXPECT_FALSE(mFacade.HasCommand("Restart"));
}

// Commands are bound to the facade that dispatched them, not to the process facade.
TEST_F(CommandTest, CommandReachesItsOwnFacade) {
    struct Chain : SimpleCommand {
        void Execute(const INotification&) override { SendNotification("Second", std::string("from chain")); }
    };
    // With the process slot empty, a command that fell back to it would throw, so the line logged
    // below proves that it used mFacade.
    ASSERT_EQ(Facade::GetInstanceSlot(), nullptr);
    mFacade.RegisterCommand<Chain>("First");
    mFacade.RegisterCommand<RecordCommand>("Second");
    mFacade.SendNotification("First");
    EXPECT_EQ(Trace::Lines(), (std::vector<std::string>{"Second:from chain:"}));
}

// Subclasses register their commands in the controller hook, run by the second phase.
TEST(FacadeInitializeTest, HooksRunInOrderOnceByInitializeFacade) {
    struct AppLike : Facade {
        std::vector<std::string> order;
        void InitializeModel() override { order.push_back("model"); }
        void InitializeController() override {
            Facade::InitializeController();
            order.push_back("controller");
            RegisterCommand<RecordCommand>("Splash");
        }
        void InitializeView() override { order.push_back("view"); }
    };
    AppLike app;
    // Construction alone does not run the controller hook, so the command is not there yet.
    EXPECT_FALSE(app.HasCommand("Splash"));
    app.InitializeFacade();
    EXPECT_EQ(app.order, (std::vector<std::string>{"model", "controller", "view"}));
    EXPECT_TRUE(app.HasCommand("Splash"));
    // Initializing twice is an error, not a silent repeat.
    EXPECT_THROW(app.InitializeFacade(), std::logic_error);
}

}  // namespace
