/*
 * These tests check the analytics calls through the file they leave behind. Each test points the
 * application at a fresh temporary folder, calls the static Analytics functions and reads
 * analytics.jsonl back, parsing each line as one JSON value. The configured folder and that file
 * are the state the tests and the calls share, so Configure must run before the first call.
 * Besides the fields of every call, they cover appending, concurrent writers, invalid UTF-8 and
 * folders that cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/Analytics.h"
#include "engine/analytics/EventLog.h"
#include "engine/core/Application.h"
#include "support/TempDir.h"

using engine::analytics::Analytics;
using engine::analytics::EventLog;
using engine::analytics::Gender;
using nlohmann::json;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    // The third argument is the folder the log is written under; the last test passes it empty to
    // get the unconfigured error.
    void SetUp() override { engine::Application::Configure("", "", mDir.str(), "Lumen"); }

    std::filesystem::path LogPath() const { return mDir.path() / "analytics.jsonl"; }

    // A missing file gives an empty vector, since the stream never opens and getline fails at
    // once. A line that is not valid JSON makes parse throw, which fails the test that called
    // this.
    std::vector<json> Lines() const {
        std::vector<json> lines;
        std::ifstream in(LogPath());
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    testsupport::TempDir mDir;
};

// One row of the table below: `what` labels failures and `expected` is the whole JSON object the
// call must leave as its last line.
struct CallCase {
    const char* what;
    std::function<void()> call;
    json expected;
};

TEST_F(AnalyticsTest, EveryCallIsOneLineWithItsArgumentsAsNamedFields) {
    // A braced list of pairs whose first element is a string becomes a JSON object, so each
    // expected value reads as the line it describes.
    const std::vector<CallCase> cases = {
        {"init",
         [] { Analytics::Init("KEY", "GooglePlay"); },
         {{"event", "init"}, {"appKey", "KEY"}, {"channel", "GooglePlay"}}},
        {"charge request",
         [] { Analytics::ChargeRequest("o1", "gem60", 6.5, "USD", 60, "card"); },
         {{"event", "chargeRequest"},
          {"orderId", "o1"},
          {"iapId", "gem60"},
          {"currencyAmount", 6.5},
          {"currencyType", "USD"},
          {"virtualCurrencyAmount", 60.0},
          {"paymentType", "card"}}},
        {"charge success", [] { Analytics::ChargeSuccess("o1"); }, {{"event", "chargeSuccess"}, {"orderId", "o1"}}},
        {"reward",
         [] { Analytics::Reward(2.5, "daily"); },
         {{"event", "reward"}, {"virtualCurrencyAmount", 2.5}, {"reason", "daily"}}},
        {"item purchase",
         [] { Analytics::ItemPurchase("sword", 2, 30.25); },
         {{"event", "itemPurchase"}, {"item", "sword"}, {"number", 2}, {"price", 30.25}}},
        {"item use", [] { Analytics::ItemUse("potion", 3); }, {{"event", "itemUse"}, {"item", "potion"}, {"number", 3}}},
        {"mission begin", [] { Analytics::MissionBegin("m1"); }, {{"event", "missionBegin"}, {"missionId", "m1"}}},
        {"mission completed",
         [] { Analytics::MissionCompleted("m1"); },
         {{"event", "missionCompleted"}, {"missionId", "m1"}}},
        {"mission failed",
         [] { Analytics::MissionFailed("m2", "timeout"); },
         {{"event", "missionFailed"}, {"missionId", "m2"}, {"cause", "timeout"}}},
        {"custom event",
         [] {
             // The two values have different types on purpose: 12 must come back as a number and
             // "ann" as a string, nested under "params" rather than mixed with the event's own
             // fields.
             Analytics::CustomEvent("boss", {{"level", 12}, {"hero", std::string("ann")}});
         },
         {{"event", "customEvent"}, {"eventId", "boss"}, {"params", {{"level", 12}, {"hero", "ann"}}}}},
        {"custom event, no params",
         [] { Analytics::CustomEvent("empty", {}); },
         {{"event", "customEvent"}, {"eventId", "empty"}, {"params", json::object()}}},
        {"account", [] { Analytics::SetAccount("p7"); }, {{"event", "setAccount"}, {"accountId", "p7"}}},
        {"account server",
         [] { Analytics::SetAccount("p7")->SetGameServer("s1"); },
         {{"event", "setGameServer"}, {"accountId", "p7"}, {"gameServer", "s1"}}},
        {"account name",
         [] { Analytics::SetAccount("p7")->SetName("Ann"); },
         {{"event", "setName"}, {"accountId", "p7"}, {"name", "Ann"}}},
        {"account age",
         [] { Analytics::SetAccount("p7")->SetAge(31); },
         {{"event", "setAge"}, {"accountId", "p7"}, {"age", 31}}},
        {"account gender",
         [] { Analytics::SetAccount("p7")->SetGender(Gender::Female); },
         {{"event", "setGender"}, {"accountId", "p7"}, {"gender", "female"}}},
        {"account level",
         [] { Analytics::SetAccount("p7")->SetLevel(9); },
         {{"event", "setLevel"}, {"accountId", "p7"}, {"level", 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case without a file keeps an earlier case's line from passing for this
        // one's.
        std::filesystem::remove(LogPath());
        c.call();
        auto lines = Lines();
        ASSERT_FALSE(lines.empty());
        // Only the last line is compared, because the chained account cases log twice:
        // SetAccount("p7") writes its setAccount line, then SetLevel(9) writes the one expected
        // here.
        EXPECT_EQ(lines.back(), c.expected);
        // An integer parameter must stay an integer, not become 12.0 or "12".
        if (c.expected.contains("params")) {
            // JSON equality treats 12 and 12.0 as equal, so the comparison above would miss a
            // change of number type. With empty params the loop does nothing.
            for (auto& [k, v] : c.expected["params"].items()) {
                EXPECT_EQ(lines.back()["params"][k].is_number_integer(), v.is_number_integer()) << k;
            }
        }
    }
}

TEST_F(AnalyticsTest, AppendsToWhatIsThereAndReopensTheFileEveryCall) {
    Analytics::MissionBegin("m1");
    // Someone else appends and then the file disappears: a kept handle would miss both.
    std::ofstream(LogPath(), std::ios::app) << R"({"event":"external"})"
                                            << "\n";
    // The temporary stream above closes at the end of its statement, so the external line is on
    // disk before this call appends after it.
    Analytics::MissionCompleted("m1");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "missionBegin");
    EXPECT_EQ(lines[1]["event"], "external");
    EXPECT_EQ(lines[2]["event"], "missionCompleted");

    std::filesystem::remove(LogPath());
    // The file must be created anew here, holding this one line and none of the three removed
    // ones.
    Analytics::MissionFailed("m1", "quit");
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "missionFailed");
}

TEST_F(AnalyticsTest, ConcurrentCallsKeepEveryLineWhole) {
    constexpr int THREADS = 8, CALLS = 50;
    // The latch holds every thread until the eighth arrives, so that the calls overlap instead of
    // each thread finishing before the next starts.
    std::latch start(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // `t` is copied because the loop goes on changing it. The latch is captured by reference,
        // which holds because all threads are joined before it leaves scope.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < CALLS; ++i) Analytics::ItemUse("item" + std::to_string(t), i);
        });
    }
    for (auto& th : threads) th.join();
    // 8 threads of 50 calls give 400 lines. Their order is left unchecked, as it depends on
    // scheduling.
    EXPECT_EQ(Lines().size(), static_cast<size_t>(THREADS * CALLS));  // parse throws on a torn line
}

TEST_F(AnalyticsTest, InvalidUtf8IsReplacedNotLost) {
    // The literal is split because a hex escape takes every hex digit that follows: "\xff1" would
    // be one escape, not the byte FF and the digit 1.
    Analytics::MissionBegin(std::string("m\xff") + "1");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. It takes the place of the one bad
    // byte while the text around it stays.
    EXPECT_EQ(lines[0]["missionId"],
              "m\xEF\xBF\xBD"
              "1");
}

TEST_F(AnalyticsTest, UnwritableOrUnconfiguredFolderIsAnError) {
    std::filesystem::create_directory(LogPath());  // a folder where the file should be
    EXPECT_THROW(Analytics::ChargeSuccess("o1"), std::runtime_error);

    // An empty folder is a logic_error and a failed write a runtime_error; neither type derives
    // from the other, so these checks tell the two apart. SetUp configures a folder again for the
    // next test of this fixture.
    engine::Application::Configure("", "", "", "Lumen");
    EXPECT_THROW(Analytics::ChargeSuccess("o1"), std::logic_error);
    EXPECT_THROW(EventLog::Path(), std::logic_error);
}

}  // namespace
