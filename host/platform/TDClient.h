// platform: the analytics wrapper: script-friendly texts and numbers turned into analytics SDK calls.
#pragma once
#include <memory>
#include <string>

#include "engine/analytics/Account.h"

namespace lumen {

class TDClient {
public:
    // Starts the analytics SDK with the application key and the channel label, nothing else.
    static void Init(const std::string& id, const std::string& channel);

    // The account setters do nothing until SetAccount has been called.
    static void SetAccount(const std::string& playerid);
    static void SetServer(const std::string& servername);
    static void SetName(const std::string& playername);
    static void SetAge(int age);
    // 0 unknown, 1 male, 2 female; any other number counts as unknown.
    static void SetGender(int gender);
    static void SetLevel(int level);

    // "order id|product id|currency amount|currency type|virtual currency amount|payment type".
    // Throws std::invalid_argument, recording nothing, with fewer than six fields or when the
    // third or fifth is not a number.
    static void ChargeRequest(const std::string& param);
    static void ChargeSuccess(const std::string& orderid);
    static void GetReward(double num, const std::string& reason);
    static void ItemPurchase(const std::string& name, int number, double diamond);
    static void ItemUse(const std::string& name, int number);
    static void MissionBegin(const std::string& missionId);
    static void MissionCompleted(const std::string& missionId);
    static void MissionFailed(const std::string& missionId, const std::string& failedCause);
    // `content` is "key,value|key,value...": items without "," are skipped, pieces after the
    // second "," ignored; a value that reads as a 32-bit integer goes as a number. Throws
    // std::invalid_argument, recording nothing, when a key appears twice.
    static void CustomEvent(const std::string& eventid, const std::string& content);

    // Advertising attribution is not wired to any SDK: these accept their call and do nothing.
    static void ADInit(const std::string& id, const std::string& channel) {}
    static void ADRegister(const std::string& userid) {}
    static void ADLogin(const std::string& userid) {}
    static void ADCreateRole(const std::string& nickname) {}
    static void ADPay(const std::string& param) {}

    // Forgets the account, as at process start (tests).
    static void ResetAccount();

private:
    static std::shared_ptr<engine::analytics::Account> account;
};

}  // namespace lumen
