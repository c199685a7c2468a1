/*
 * Each call builds one JSON object whose "event" field names the call, and EventLog::Append writes
 * it before the call returns. No state is kept here between calls, so nothing checks that they
 * come in a sensible order, and exceptions from Append pass straight to the caller.
 */
#include "engine/analytics/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/analytics/EventLog.h"

namespace engine::analytics {

using nlohmann::json;

void Analytics::Init(const std::string& appKey, const std::string& channel) {
    // A braced list made only of pairs that start with a string becomes a JSON object, not an
    // array.
    EventLog::Append({{"event", "init"}, {"appKey", appKey}, {"channel", channel}});
}

std::shared_ptr<Account> Analytics::SetAccount(const std::string& accountId) {
    EventLog::Append({{"event", "setAccount"}, {"accountId", accountId}});
    // Each call returns a new Account, even for an id used before. If the log write above throws,
    // no account is made.
    return std::make_shared<Account>(accountId);
}

void Analytics::ChargeRequest(const std::string& orderId, const std::string& iapId, double currencyAmount,
                              const std::string& currencyType, double virtualCurrencyAmount,
                              const std::string& paymentType) {
    EventLog::Append({{"event", "chargeRequest"},
                      {"orderId", orderId},
                      {"iapId", iapId},
                      {"currencyAmount", currencyAmount},
                      {"currencyType", currencyType},
                      {"virtualCurrencyAmount", virtualCurrencyAmount},
                      {"paymentType", paymentType}});
}

void Analytics::ChargeSuccess(const std::string& orderId) {
    // Only the order id is recorded; the amounts have to be looked up in the chargeRequest record
    // with the same id.
    EventLog::Append({{"event", "chargeSuccess"}, {"orderId", orderId}});
}

void Analytics::Reward(double virtualCurrencyAmount, const std::string& reason) {
    EventLog::Append({{"event", "reward"}, {"virtualCurrencyAmount", virtualCurrencyAmount}, {"reason", reason}});
}

void Analytics::ItemPurchase(const std::string& item, int number, double price) {
    EventLog::Append({{"event", "itemPurchase"}, {"item", item}, {"number", number}, {"price", price}});
}

void Analytics::ItemUse(const std::string& item, int number) {
    EventLog::Append({{"event", "itemUse"}, {"item", item}, {"number", number}});
}

void Analytics::MissionBegin(const std::string& missionId) {
    EventLog::Append({{"event", "missionBegin"}, {"missionId", missionId}});
}

void Analytics::MissionCompleted(const std::string& missionId) {
    EventLog::Append({{"event", "missionCompleted"}, {"missionId", missionId}});
}

void Analytics::MissionFailed(const std::string& missionId, const std::string& cause) {
    EventLog::Append({{"event", "missionFailed"}, {"missionId", missionId}, {"cause", cause}});
}

void Analytics::CustomEvent(const std::string& eventId, const EventParams& params) {
    // Starting from an object makes an empty parameter map log as {} rather than null.
    json fields = json::object();
    // Not a structured binding: clang 14 (the fuzzing build) cannot capture one.
    for (const auto& entry : params) {
        const auto& key = entry.first;
        // The visitor keeps the value's own type: 3 is logged as a number and "3" as a string.
        std::visit([&fields, &key](const auto& v) { fields[key] = v; }, entry.second);
    }
    // The parameters stay nested under "params", so one that is itself called "event" or "eventId"
    // cannot overwrite the record's own fields.
    EventLog::Append({{"event", "customEvent"}, {"eventId", eventId}, {"params", fields}});
}

}  // namespace engine::analytics
