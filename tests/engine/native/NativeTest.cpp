// The native bridge's desktop side: the player class's activity (and its absence when the
// responder file says so), calls recorded with their typed arguments, replies from the responder
// file, and delivery through the queue drained once a frame to the named scene object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/native/DesktopActivity.h"
#include "engine/native/NativeClass.h"
#include "engine/native/NativeMessages.h"
#include "engine/native/NativeReceiver.h"
#include "engine/native/NativeResponder.h"
#include "support/TempDir.h"

namespace {

using namespace engine::native;
using nlohmann::json;

// Seconds passed to each tick. Reply delays in the responder files are met in steps of this size.
constexpr float FRAME = 0.1f;

// Notes "method:message" for the methods it takes.
class Inbox : public engine::Behaviour, public NativeReceiver {
public:
    // Keeps a reference to the caller's list, which must outlive the component. An inbox takes one
    // method name only, OnMessage unless told otherwise.
    explicit Inbox(std::vector<std::string>& seen, std::string takes = "OnMessage")
        : mSeen(seen), mTakes(std::move(takes)) {}
    std::function<void(const std::string&)> onMessage;
    // False means the message was not taken, and the bridge may look further or drop it. The entry
    // is written before the hook runs, so a hook that throws still leaves its message in the list.
    bool OnNativeMessage(const std::string& method, const std::string& message) override {
        if (method != mTakes) return false;
        mSeen.push_back(gameObject()->name() + "/" + method + ":" + message);
        if (onMessage) onMessage(message);
        return true;
    }

private:
    std::vector<std::string>& mSeen;
    std::string mTakes;
};

class NativeTest : public ::testing::Test {
protected:
    // The folders exist before Configure names them. No responder file is written here: a test
    // that needs one writes it before its first Activity(), because the activity is looked up once
    // and then kept.
    void SetUp() override {
        engine::Debug::SetStdoutEnabled(false);
        std::filesystem::create_directories(mDir.path() / "data");
        std::filesystem::create_directories(mDir.path() / "app/StreamingAssets");
        Configure();
        NativeClass::Reset();
        NativeMessages::Clear();
        mRuntime = std::make_unique<engine::Runtime>();
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so mSeen would go before mRuntime. Ending the
        // runtime here comes first, while the list the inboxes refer to still exists. The class
        // and message state is static and would otherwise leak into the next test.
        mRuntime.reset();
        NativeClass::Reset();
        NativeMessages::Clear();
    }
    void Configure() {
        engine::Application::Configure((mDir.path() / "app").string(), (mDir.path() / "app/StreamingAssets").string(),
                                       (mDir.path() / "data").string(), "NativeTest");
    }
    void WriteResponder(const std::string& folder, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the next line of the test runs.
        std::ofstream(mDir.path() / folder / NativeResponder::FILE_NAME, std::ios::binary) << text;
    }
    std::shared_ptr<NativeObject> Activity() {
        return NativeClass(NativeClass::PLAYER_CLASS).GetStatic(NativeClass::CURRENT_ACTIVITY);
    }
    // The record file holds one JSON object per line. A missing file gives an empty list, and a
    // line that does not parse throws and fails the test.
    std::vector<json> Records() const {
        std::vector<json> out;
        std::ifstream in(mDir.path() / "data" / DesktopActivity::RECORD_FILE);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mRuntime->Tick(FRAME);
    }

    testsupport::TempDir mDir;
    engine::LogCapture mLog;
    std::unique_ptr<engine::Runtime> mRuntime;
    std::vector<std::string> mSeen;
};

TEST_F(NativeTest, ThePlayerClassAnswersTheActivityAndNothingElseDoes) {
    auto activity = Activity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(Activity(), activity) << "the activity is looked up once";
    // Class and field must both match: this check changes only the class name, the next only the
    // field.
    EXPECT_FALSE(NativeClass("com.example.Other").GetStatic(NativeClass::CURRENT_ACTIVITY));
    EXPECT_FALSE(NativeClass(NativeClass::PLAYER_CLASS).GetStatic("currentContext"));

    // Without the reset the activity found above would be answered again and the new file would
    // have no effect.
    NativeClass::Reset();
    WriteResponder("data", R"({"activity": false})");
    EXPECT_FALSE(Activity()) << "a platform without the app's activity";
}

TEST_F(NativeTest, CallsAreRecordedWithWholeNumbersAndTextsApart) {
    auto activity = Activity();
    // The arguments are given with explicit types because the record must keep them apart: 2 is
    // written as a number, "k" as a text.
    activity->Call("playAD", {int32_t{2}, std::string("k")});
    activity->Call("setData", {std::string("7")});
    activity->Call("logout", {});
    const auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], json::parse(R"({"method":"playAD","args":[2,"k"]})"));
    EXPECT_TRUE(records[1]["args"][0].is_string()) << "a text of digits stays a text";
    EXPECT_EQ(records[2], json::parse(R"({"method":"logout","args":[]})"));
    EXPECT_TRUE(mLog.Contains("Native call: playAD(2, \"k\")"));
    EXPECT_TRUE(mLog.Contains("Native call: setData(\"7\")"));
}

TEST_F(NativeTest, RepliesArriveOnLaterFramesAfterTheirDelayWithArgumentsSubstituted) {
    // $1 and $2 stand for the call's arguments and $$ for a plain dollar sign, so "$$$2" with a
    // second argument of 5 becomes "$5". An answer whose arg equals the first argument wins over
    // the general one, even when listed later. A reply without object and method goes to SDKClient
    // and OnMessage.
    WriteResponder("data", R"({
        "answers": [
            {"call": "purchase", "replies": [{"message": "PURCHASE_FAILED|$1"}]},
            {"call": "purchase", "arg": "gem_pack", "replies": [
                {"delay": 0.25, "message": "PURCHASE_SUCCEED|{\"product\":\"$1\",\"cost\":\"$$$2\"}"},
                {"object": "Other", "method": "Note", "message": "bought $1"}]},
            {"call": "login", "arg": 7, "replies": [{"message": "LOGIN_SUCCEED|$1"}]}
        ]})");
    engine::GameObject::Create("SDKClient")->AddComponent<Inbox>(mSeen);
    engine::GameObject::Create("Other")->AddComponent<Inbox>(mSeen, "Note");
    auto activity = Activity();

    activity->Call("purchase", {std::string("gem_pack"), int32_t{5}});
    activity->Call("purchase", {std::string("coin")});
    activity->Call("login", {int32_t{7}});
    EXPECT_TRUE(mSeen.empty()) << "nothing arrives inside the call";
    Frames(1);
    // The gem_pack call gets its own two replies and no PURCHASE_FAILED; only coin falls back to
    // the general answer. Replies due in the same frame keep the order of the calls.
    EXPECT_EQ(mSeen, (std::vector<std::string>{"Other/Note:bought gem_pack", "SDKClient/OnMessage:PURCHASE_FAILED|coin",
                                               "SDKClient/OnMessage:LOGIN_SUCCEED|7"}));
    // Three frames have run after this, and the reply with the 0.25 delay is expected only in the
    // fourth.
    Frames(2);
    EXPECT_EQ(mSeen.size(), 3u) << "the delayed reply waits for its time";
    Frames(1);
    ASSERT_EQ(mSeen.size(), 4u);
    EXPECT_EQ(mSeen[3], R"(SDKClient/OnMessage:PURCHASE_SUCCEED|{"product":"gem_pack","cost":"$5"})");
}

TEST_F(NativeTest, ThePackagedResponderServesWhenTheDataFolderHasNone) {
    WriteResponder("app/StreamingAssets", R"({"answers": [{"call": "login", "replies": [{"message": "FROM_APP|"}]}]})");
    engine::GameObject::Create("SDKClient")->AddComponent<Inbox>(mSeen);
    Activity()->Call("login", {int32_t{1}});
    Frames(1);
    EXPECT_EQ(mSeen, (std::vector<std::string>{"SDKClient/OnMessage:FROM_APP|"}));
}

TEST_F(NativeTest, ABadResponderFileIsLoggedAndCallsAreStillRecorded) {
    // The samples range from text that is no JSON, through a root or answers of the wrong kind and
    // an answer without a call, to a negative delay, an activity that is no boolean and an arg
    // that is a list.
    const std::vector<std::string> bad = {
        "not json",
        "[1]",
        R"({"answers": {}})",
        R"({"answers": [{"replies": []}]})",
        R"({"answers": [{"call": "a", "replies": [{"delay": -1}]}]})",
        R"({"activity": "no"})",
        R"({"answers": [{"call": "a", "arg": [1], "replies": []}]})",
    };
    for (const std::string& text : bad) EXPECT_THROW(NativeResponder::Parse(text), std::runtime_error) << text;

    // Parse throws, but the same kind of fault met while fetching the activity is only logged, and
    // the call is recorded without any reply.
    WriteResponder("data", "{ broken");
    auto activity = Activity();
    ASSERT_TRUE(activity) << "a broken file still leaves the activity";
    activity->Call("login", {int32_t{1}});
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "Native responder"));
    EXPECT_EQ(Records().size(), 1u);
}

TEST_F(NativeTest, DeliveryFindsTheFirstActiveTakerOfThatName) {
    engine::GameObject* hidden = engine::GameObject::Create("SDKClient");
    hidden->AddComponent<Inbox>(mSeen);
    hidden->SetActive(false);
    engine::GameObject::Create("SDKClient");  // same name, no receiver: must not swallow the message
    engine::GameObject* parent = engine::GameObject::Create("Root");
    engine::GameObject::Create("SDKClient", parent->transform())->AddComponent<Inbox>(mSeen);

    NativeMessages::Post("SDKClient", "OnMessage", "A|1");
    // The object exists but its inbox refuses the method, which ends in the same warning as a name
    // that no object has. Dropped messages are not kept for a later frame, hence the pending count
    // of zero.
    NativeMessages::Post("SDKClient", "Unknown", "B|2");
    NativeMessages::Post("Nobody", "OnMessage", "C|3");
    Frames(1);
    EXPECT_EQ(mSeen, (std::vector<std::string>{"SDKClient/OnMessage:A|1"}));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Warning, "Native message for SDKClient.Unknown dropped"));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Warning, "Native message for Nobody.OnMessage dropped"));
    EXPECT_EQ(NativeMessages::PendingCount(), 0u);
}

TEST_F(NativeTest, AReceiverThatPostsOrFailsDoesNotDisturbTheDrain) {
    auto* inbox = engine::GameObject::Create("SDKClient")->AddComponent<Inbox>(mSeen);
    inbox->onMessage = [](const std::string& m) {
        if (m == "fail") throw std::runtime_error("boom");
        // Only "first" posts again. The echo matches neither condition, so the exchange ends after
        // one round.
        if (m == "first") NativeMessages::Post("SDKClient", "OnMessage", "echo");
    };
    NativeMessages::Post("SDKClient", "OnMessage", "fail");
    NativeMessages::Post("SDKClient", "OnMessage", "first");
    Frames(1);
    // "fail" is listed because the inbox notes a message before its hook throws. "first" shows
    // that the exception did not end the drain.
    EXPECT_EQ(mSeen, (std::vector<std::string>{"SDKClient/OnMessage:fail", "SDKClient/OnMessage:first"}));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Error, "boom"));
    Frames(1);
    EXPECT_EQ(mSeen.back(), "SDKClient/OnMessage:echo") << "a message posted during the drain waits a frame";
}

TEST_F(NativeTest, TheQueueIsBounded) {
    // No frame runs in this test, so nothing is drained while the queue fills up. The post beyond
    // the limit is refused with false and a warning, not with an exception.
    for (size_t i = 0; i < NativeMessages::MAX_PENDING; ++i) ASSERT_TRUE(NativeMessages::Post("X", "M", "m"));
    EXPECT_FALSE(NativeMessages::Post("X", "M", "one too many"));
    EXPECT_TRUE(mLog.Contains(engine::LogLevel::Warning, "too many waiting"));
}

TEST_F(NativeTest, MessagesPostedFromAnotherThreadArriveOnTheMainThread) {
    std::thread::id seenOn;
    auto* inbox = engine::GameObject::Create("SDKClient")->AddComponent<Inbox>(mSeen);
    inbox->onMessage = [&](const std::string&) { seenOn = std::this_thread::get_id(); };
    NativeMessages::EnsureInstalled();
    std::thread native([] {
        for (int i = 0; i < 100; ++i) NativeMessages::Post("SDKClient", "OnMessage", "m" + std::to_string(i));
    });
    // Joining first puts all 100 messages in the queue before the frame, so a single drain has to
    // deliver every one of them.
    native.join();
    Frames(1);
    ASSERT_EQ(mSeen.size(), 100u);
    EXPECT_EQ(mSeen[99], "SDKClient/OnMessage:m99") << "in posting order";
    // A default thread id equals no running thread, so this also fails if the hook never ran.
    EXPECT_EQ(seenOn, std::this_thread::get_id());
}

}  // namespace
