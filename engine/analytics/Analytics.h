// analytics: the analytics SDK stand-in, recording every call as a JSON line in "analytics.jsonl".
// The file lives in the persistent data folder, so a run can be checked afterwards.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/analytics/Account.h"

namespace engine::analytics {

// A custom event's parameter: a whole number or a text.
using EventValue = std::variant<int32_t, std::string>;
using EventParams = std::map<std::string, EventValue>;

class Analytics {
public:
    static void Init(const std::string& appKey, const std::string& channel);
    // The player's account; its setters report to the same log.
    static std::shared_ptr<Account> SetAccount(const std::string& accountId);

    static void ChargeRequest(const std::string& orderId, const std::string& iapId, double currencyAmount,
                              const std::string& currencyType, double virtualCurrencyAmount, const std::string& paymentType);
    static void ChargeSuccess(const std::string& orderId);
    static void Reward(double virtualCurrencyAmount, const std::string& reason);
    static void ItemPurchase(const std::string& item, int number, double price);
    static void ItemUse(const std::string& item, int number);
    static void MissionBegin(const std::string& missionId);
    static void MissionCompleted(const std::string& missionId);
    static void MissionFailed(const std::string& missionId, const std::string& cause);
    static void CustomEvent(const std::string& eventId, const EventParams& params);
};

}  // namespace engine::analytics
