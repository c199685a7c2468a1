#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "host/platform/TDClient.h"
#include "support/TempDir.h"

using lumen::TDClient;
using nlohmann::json;

namespace {

// GoogleTest builds a new fixture object for each test, so mDir is made anew as well. The tests
// that expect no log file rely on that directory holding none at the start.
class TDClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Configure("", "", mDir.str(), "Lumen");
        // Without this, an account set earlier in the same process would still be current, and the
        // setters that must stay silent before SetAccount would record.
        TDClient::ResetAccount();
    }
    void TearDown() override { TDClient::ResetAccount(); }

    std::filesystem::path LogPath() const { return mDir.path() / "analytics.jsonl"; }

    // Every line the SDK recorded, parsed.
    std::vector<json> Lines() const {
        // A missing file leaves the stream failed, so the result is an empty vector, not an error.
        // A line that is not valid JSON, a blank one included, makes json::parse throw and fails
        // the test.
        std::vector<json> lines;
        std::ifstream in(LogPath());
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    testsupport::TempDir mDir;
};

TEST_F(TDClientTest, InitStartsTheSdkWithKeyAndChannelOnly) {
    TDClient::Init("9E21C6A0F3B84D57A2E6C19B05D3F8A4", "GooglePlay");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              (json{{"event", "init"}, {"appKey", "9E21C6A0F3B84D57A2E6C19B05D3F8A4"}, {"channel", "GooglePlay"}}));
}

TEST_F(TDClientTest, AccountSettersDoNothingBeforeSetAccount) {
    TDClient::SetLevel(3);
    TDClient::SetServer("s1");
    TDClient::SetName("Ann");
    TDClient::SetAge(20);
    TDClient::SetGender(1);
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(TDClientTest, AccountSettersGoToTheLastAccount) {
    // Each later setter is recorded with the account current at that moment. The switch to p2
    // changes only what follows it: level 12 stays with p1 and level 1 goes to p2.
    TDClient::SetAccount("p1");
    TDClient::SetServer("s1");
    TDClient::SetName("Ann");
    TDClient::SetAge(31);
    TDClient::SetLevel(12);
    TDClient::SetAccount("p2");
    TDClient::SetLevel(1);

    const std::vector<json> expected = {
        {{"event", "setAccount"}, {"accountId", "p1"}},
        {{"event", "setGameServer"}, {"accountId", "p1"}, {"gameServer", "s1"}},
        {{"event", "setName"}, {"accountId", "p1"}, {"name", "Ann"}},
        {{"event", "setAge"}, {"accountId", "p1"}, {"age", 31}},
        {{"event", "setLevel"}, {"accountId", "p1"}, {"level", 12}},
        {{"event", "setAccount"}, {"accountId", "p2"}},
        {{"event", "setLevel"}, {"accountId", "p2"}, {"level", 1}},
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(TDClientTest, GenderNumbersMapToTheSdkGenders) {
    TDClient::SetAccount("p1");
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "unknown"}, {1, "male"}, {2, "female"}, {7, "unknown"}, {-1, "unknown"}};
    for (const auto& [number, text] : cases) TDClient::SetGender(number);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1 + cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(lines[i + 1]["event"], "setGender");
        EXPECT_EQ(lines[i + 1]["gender"], cases[i].second) << "gender " << cases[i].first;
    }
}

TEST_F(TDClientTest, ChargeRequestSplitsSixFieldsAndParsesTheAmounts) {
    TDClient::ChargeRequest("order-1|gem_60|6.5|USD|60|alipay");
    TDClient::ChargeRequest("||1e2|| -0.25 |");  // empty texts are fields too
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (json{{"event", "chargeRequest"},
                              {"orderId", "order-1"},
                              {"iapId", "gem_60"},
                              {"currencyAmount", 6.5},
                              {"currencyType", "USD"},
                              {"virtualCurrencyAmount", 60.0},
                              {"paymentType", "alipay"}}));
    EXPECT_EQ(lines[1], (json{{"event", "chargeRequest"},
                              {"orderId", ""},
                              {"iapId", ""},
                              {"currencyAmount", 100.0},
                              {"currencyType", ""},
                              {"virtualCurrencyAmount", -0.25},
                              {"paymentType", ""}}));
}

TEST_F(TDClientTest, MalformedChargeRequestThrowsAndRecordsNothing) {
    // Each case pairs a parameter with a part of the expected message: the number of fields found,
    // or the position of the bad amount counted from 1. An empty string counts as one field. An
    // amount must be a finite number with nothing after it, so "nan", "1e999" (too large for a
    // double), "60x" and an empty text are all refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"order-1|gem_60|6.5|USD|60", "got 5"},
        {"", "got 1"},
        {"order-1|gem_60|six|USD|60|alipay", "field 3"},
        {"order-1|gem_60|6.5.1|USD|60|alipay", "field 3"},
        {"order-1|gem_60|nan|USD|60|alipay", "field 3"},
        {"order-1|gem_60|6.5|USD||alipay", "field 5"},
        {"order-1|gem_60|6.5|USD|1e999|alipay", "field 5"},
        {"order-1|gem_60|6.5|USD|60x|alipay", "field 5"},
    };
    for (const auto& [param, message] : cases) {
        SCOPED_TRACE(param);
        try {
            TDClient::ChargeRequest(param);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(TDClientTest, CustomEventBuildsItsParameterMap) {
    const std::vector<std::pair<std::string, json>> cases = {
        {"level,12|hero,ann|bad", {{"level", 12}, {"hero", "ann"}}},
        {"a,1,ignored,too", {{"a", 1}}},
        {"max,2147483647|min,-2147483648|over,2147483648",
         {{"max", 2147483647}, {"min", -2147483648LL}, {"over", "2147483648"}}},
        {"plus,+7|padded, 12 |half,1.5|hex,0x10|word,12a",
         {{"plus", 7}, {"padded", 12}, {"half", "1.5"}, {"hex", "0x10"}, {"word", "12a"}}},
        {"empty,|,5", {{"empty", ""}, {"", 5}}},
        {"a,1|a", {{"a", 1}}},  // the second "a" has no value: skipped, so no clash
        {"", json::object()},
        {"bad|worse", json::object()},
    };
    for (const auto& [content, params] : cases) {
        SCOPED_TRACE(content);
        std::filesystem::remove(LogPath());
        TDClient::CustomEvent("ev", content);
        auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], (json{{"event", "customEvent"}, {"eventId", "ev"}, {"params", params}}));
        // JSON equality takes 12 and 12.0 for the same: integers must stay integers.
        for (auto& [key, value] : params.items()) {
            EXPECT_EQ(lines[0]["params"][key].is_number_integer(), value.is_number_integer()) << key;
        }
    }
}

TEST_F(TDClientTest, CustomEventWithARepeatedKeyThrowsAndRecordsNothing) {
    try {
        // The two "level" entries are not adjacent, so comparing neighbours would not find the
        // clash. The whole event is refused, "hero" included.
        TDClient::CustomEvent("ev", "level,1|hero,ann|level,2");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"level\""), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(TDClientTest, CurrencyItemAndMissionCallsAreForwarded) {
    TDClient::ChargeSuccess("order-1");
    TDClient::GetReward(25.5, "daily login");
    TDClient::ItemPurchase("sword", 2, 30);
    TDClient::ItemUse("potion", 3);
    TDClient::MissionBegin("m1");
    TDClient::MissionCompleted("m1");
    TDClient::MissionFailed("m2", "time out");

    const std::vector<json> expected = {
        {{"event", "chargeSuccess"}, {"orderId", "order-1"}},
        {{"event", "reward"}, {"virtualCurrencyAmount", 25.5}, {"reason", "daily login"}},
        {{"event", "itemPurchase"}, {"item", "sword"}, {"number", 2}, {"price", 30.0}},
        {{"event", "itemUse"}, {"item", "potion"}, {"number", 3}},
        {{"event", "missionBegin"}, {"missionId", "m1"}},
        {{"event", "missionCompleted"}, {"missionId", "m1"}},
        {{"event", "missionFailed"}, {"missionId", "m2"}, {"cause", "time out"}},
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(TDClientTest, AdvertisingCallsDoNothing) {
    TDClient::SetAccount("p1");
    // The account is set so that a missing one cannot be the reason for the silence. Its own
    // record is then removed, so a file found at the end could only come from the calls below.
    std::filesystem::remove(LogPath());
    TDClient::ADInit("id", "channel");
    TDClient::ADRegister("p1");
    TDClient::ADLogin("p1");
    TDClient::ADCreateRole("Ann");
    TDClient::ADPay("order-1|gem_60|6.5|USD|60|alipay");
    // ChargeRequest would throw for this text because it has one field instead of six. ADPay must
    // accept it, so it may not parse its argument.
    TDClient::ADPay("anything at all");
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

}  // namespace
