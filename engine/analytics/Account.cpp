/*
 * Turns each setter call on a player account into one JSON record, tagged with the account id, and
 * hands it to EventLog::Append. The object keeps just the id, so a value that was set lives in the
 * log and cannot be read back here.
 */
#include "engine/analytics/Account.h"

#include <nlohmann/json.hpp>

#include "engine/analytics/EventLog.h"

namespace engine::analytics {
namespace {

const char* GenderText(Gender gender) {
    switch (gender) {
        case Gender::Male: return "male";
        case Gender::Female: return "female";
        // Leaves the switch, so Unknown and a number cast to Gender outside the enum both end as
        // "unknown".
        case Gender::Unknown: break;
    }
    return "unknown";
}

}  // namespace

Account::Account(std::string accountId) : mAccountId(std::move(accountId)) {}

void Account::SetGameServer(const std::string& gameServer) {
    EventLog::Append({{"event", "setGameServer"}, {"accountId", mAccountId}, {"gameServer", gameServer}});
}

void Account::SetName(const std::string& name) {
    EventLog::Append({{"event", "setName"}, {"accountId", mAccountId}, {"name", name}});
}

void Account::SetAge(int age) { EventLog::Append({{"event", "setAge"}, {"accountId", mAccountId}, {"age", age}}); }

void Account::SetGender(Gender gender) {
    EventLog::Append({{"event", "setGender"}, {"accountId", mAccountId}, {"gender", GenderText(gender)}});
}

void Account::SetLevel(int level) { EventLog::Append({{"event", "setLevel"}, {"accountId", mAccountId}, {"level", level}}); }

}  // namespace engine::analytics
