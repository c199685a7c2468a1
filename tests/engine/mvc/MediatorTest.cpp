/*
 * Covers the life of a mediator inside a facade: registration, delivery of the notifications it
 * lists as interests, lookup and removal. The listening mediator writes its hooks and the
 * notifications it hears to one log owned by the fixture, so a single comparison checks both what
 * happened and in which order. Registration adds a line of its own, which is why several tests
 * clear the log before they send. Further cases cover a view destroyed before its mediator, a send
 * from inside a handler, and a send with no facade at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/mvc/Facade.h"
#include "engine/mvc/Mediator.h"

using namespace engine::mvc;

namespace {

class ListeningMediator : public Mediator {
public:
    ListeningMediator(std::string name, std::vector<std::string> interests, std::vector<std::string>& log,
                      engine::Object* view = nullptr)
        : Mediator(std::move(name), view), mInterests(std::move(interests)), mLog(log) {}

    std::vector<std::string> ListNotificationInterests() override { return mInterests; }
    void HandleNotification(const INotification& n) override {
        // Bodies must hold an int here, since any_cast throws on another type. A missing body is
        // logged as a dash, so Finish without one gives "A<Finish:-".
        std::string body = n.Body().has_value() ? std::to_string(std::any_cast<int>(n.Body())) : "-";
        mLog.push_back(MediatorName() + "<" + n.Name() + ":" + body);
    }
    void OnRegister() override { mLog.push_back(MediatorName() + " registered"); }
    void OnRemove() override { mLog.push_back(MediatorName() + " removed"); }

private:
    std::vector<std::string> mInterests;
    // Borrowed, not owned: mediators sharing one vector show their order relative to each other.
    std::vector<std::string>& mLog;
};

class MediatorTest : public ::testing::Test {
protected:
    void SetUp() override { mFacade.InitializeFacade(); }
    // Returns the shared_ptr so that a test can compare its own reference with what the facade
    // hands back.
    std::shared_ptr<ListeningMediator> Make(std::string name, std::vector<std::string> interests) {
        return std::make_shared<ListeningMediator>(std::move(name), std::move(interests), mLog);
    }
    Facade mFacade;
    std::vector<std::string> mLog;
};

TEST_F(MediatorTest, OnlyInterestedMediatorsHearANotificationInRegistrationOrder) {
    mFacade.RegisterMediator(Make("A", {"Progress", "Finish"}));
    mFacade.RegisterMediator(Make("B", {"Progress"}));
    mLog.clear();

    mFacade.SendNotification("Progress", 7);
    mFacade.SendNotification("Finish");
    mFacade.SendNotification("Unrelated", 1);

    EXPECT_EQ(mLog, (std::vector<std::string>{"A<Progress:7", "B<Progress:7", "A<Finish:-"}));
}

TEST_F(MediatorTest, RegisterRetrieveRemove) {
    auto a = Make("A", {"Progress"});
    mFacade.RegisterMediator(a);
    EXPECT_EQ(mLog, (std::vector<std::string>{"A registered"}));
    EXPECT_TRUE(mFacade.HasMediator("A"));
    EXPECT_EQ(mFacade.RetrieveMediator("A"), a);
    EXPECT_EQ(mFacade.RetrieveMediator("Missing"), nullptr);

    EXPECT_EQ(mFacade.RemoveMediator("A"), a);
    EXPECT_FALSE(mFacade.HasMediator("A"));
    // Removing an absent name gives null and must not run OnRemove again; the log below has a
    // single "A removed".
    EXPECT_EQ(mFacade.RemoveMediator("A"), nullptr);
    mFacade.SendNotification("Progress", 1);
    EXPECT_EQ(mLog, (std::vector<std::string>{"A registered", "A removed"}));

    // Removed mediators can come back, and hear notifications once each again.
    mFacade.RegisterMediator(a);
    mFacade.SendNotification("Progress", 2);
    EXPECT_EQ(mLog.back(), "A<Progress:2");
    // A subscription left over from the first registration would deliver this twice.
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "A<Progress:2"), 1);
}

TEST_F(MediatorTest, SecondMediatorUnderATakenNameIsIgnored) {
    auto first = Make("A", {"Progress"});
    mFacade.RegisterMediator(first);
    // The first mediator keeps the name. Proxies behave the other way round: there the later
    // object replaces the earlier one.
    mFacade.RegisterMediator(Make("A", {"Progress"}));
    EXPECT_EQ(mFacade.RetrieveMediator("A"), first);
    mLog.clear();
    mFacade.SendNotification("Progress", 3);
    // Both objects would log the same text, so a single line shows that the ignored one was not
    // subscribed either.
    EXPECT_EQ(mLog, (std::vector<std::string>{"A<Progress:3"}));
    EXPECT_THROW(mFacade.RegisterMediator(nullptr), std::invalid_argument);
}

TEST_F(MediatorTest, ViewComponentTurnsNullWhenItsObjectIsDestroyed) {
    auto* view = new engine::Object("PreloadView");
    auto mediator = std::make_shared<ListeningMediator>("A", std::vector<std::string>{}, mLog, view);
    mFacade.RegisterMediator(mediator);
    EXPECT_EQ(mFacade.RetrieveMediator("A")->ViewComponent(), view);
    delete view;
    // The mediator does not own its view and has to notice the deletion; a plain stored pointer
    // would still compare unequal to null here.
    EXPECT_EQ(mFacade.RetrieveMediator("A")->ViewComponent(), nullptr);
}

// A mediator's notifier is bound to the facade it was registered with.
TEST_F(MediatorTest, MediatorSendsThroughItsFacade) {
    struct Relay : Mediator {
        Relay() : Mediator("Relay") {}
        std::vector<std::string> ListNotificationInterests() override { return {"Ping"}; }
        // Sends while Ping is still being handled, with no facade passed in: registration has to
        // have bound the mediator to one.
        void HandleNotification(const INotification&) override { SendNotification("Pong", 5); }
    };
    mFacade.RegisterMediator(std::make_shared<Relay>());
    mFacade.RegisterMediator(Make("B", {"Pong"}));
    mLog.clear();
    mFacade.SendNotification("Ping");
    EXPECT_EQ(mLog, (std::vector<std::string>{"B<Pong:5"}));
}

TEST(NotifierTest, WithoutAnyFacadeFacadeThrows) {
    // An unregistered mediator falls back to the process slot, so the throw below depends on no
    // other test having left a facade there.
    ASSERT_EQ(Facade::GetInstanceSlot(), nullptr);
    Mediator loose("Loose");
    EXPECT_THROW(loose.SendNotification("X"), std::logic_error);
}

}  // namespace
