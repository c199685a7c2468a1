/*
 * Turns plain texts and numbers into calls on the analytics SDK. Account details go through one
 * shared handle, which SetAccount fills and ResetAccount empties; while it is empty the other
 * account setters return without effect. ChargeRequest and CustomEvent take packed text: they
 * split it, convert the pieces with the helpers at the top, and reach the SDK only once the whole
 * text has been accepted. The remaining calls pass their arguments straight on.
 */
#include "host/platform/TDClient.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/analytics/Analytics.h"

namespace lumen {
namespace {

using engine::analytics::Analytics;
using engine::analytics::EventParams;

constexpr std::string_view BLANKS = " \t\r\n\v\f";

// Every separator splits, so empty pieces keep their place ("a||b" has three fields).
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    for (;;) {
        size_t end = text.find(separator, begin);
        if (end == std::string::npos) {
            // The rest after the last separator is always added, even when empty: "" gives one
            // empty piece and "a|" gives two, so the result is never an empty vector.
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

// Returns a view into the caller's text, which must outlive it. "  12 " has its first non-blank at
// 2 and its last at 3, giving two characters; text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// Surrounding blanks and a leading "+" are accepted, as number parsing in the scripts' world does.
std::string_view NumberBody(std::string_view text) {
    text = Trim(text);
    // std::from_chars takes a leading "-" but no "+", so "+5" becomes "5". "+-5" and a lone "+"
    // keep their plus and are then refused as numbers.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

bool ParseDouble(const std::string& text, double& value) {
    std::string_view body = NumberBody(text);
    if (body.empty()) return false;
    // Fixed and exponent forms both pass, so "1e3" is 1000. The end check refuses leftovers:
    // "6.5x" stops at the "x" and counts as no number.
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Infinity and NaN read as numbers but are no amount of money.
    return ec == std::errc() && end == body.data() + body.size() && std::isfinite(value);
}

bool ParseInt32(const std::string& text, int32_t& value) {
    std::string_view body = NumberBody(text);
    if (body.empty()) return false;
    // "1.5" stops at the point and 2147483648 is out of range, so both return false and
    // CustomEvent sends them as text.
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, 10);
    return ec == std::errc() && end == body.data() + body.size();
}

// The index counts from 0 but the message counts from 1, so index 2 is reported as field 3. The
// caller must have checked that the field exists.
double ChargeAmount(const std::vector<std::string>& fields, size_t index, const char* what, const std::string& param) {
    double value = 0;
    if (!ParseDouble(fields[index], value)) {
        throw std::invalid_argument("TDClient.ChargeRequest: field " + std::to_string(index + 1) + " (" + what +
                                    ") is not a number: \"" + fields[index] + "\" in \"" + param + "\"");
    }
    return value;
}

engine::analytics::Gender GenderOf(int gender) {
    switch (gender) {
        case 1: return engine::analytics::Gender::Male;
        case 2: return engine::analytics::Gender::Female;
        default: return engine::analytics::Gender::Unknown;
    }
}

}  // namespace

// Empty until SetAccount stores what the SDK returns; a later SetAccount replaces it, and the
// setters then write to the new account.
std::shared_ptr<engine::analytics::Account> TDClient::account;

void TDClient::Init(const std::string& id, const std::string& channel) { Analytics::Init(id, channel); }

void TDClient::SetAccount(const std::string& playerid) { account = Analytics::SetAccount(playerid); }

void TDClient::SetServer(const std::string& servername) {
    if (account) account->SetGameServer(servername);
}

void TDClient::SetName(const std::string& playername) {
    if (account) account->SetName(playername);
}

void TDClient::SetAge(int age) {
    if (account) account->SetAge(age);
}

void TDClient::SetGender(int gender) {
    if (account) account->SetGender(GenderOf(gender));
}

void TDClient::SetLevel(int level) {
    if (account) account->SetLevel(level);
}

void TDClient::ChargeRequest(const std::string& param) {
    const std::vector<std::string> fields = Split(param, '|');
    // Fields past the sixth are ignored. An empty text still splits into one field, so the message
    // reports 1, not 0.
    if (fields.size() < 6) {
        throw std::invalid_argument("TDClient.ChargeRequest: expected 6 fields separated by \"|\", got " +
                                    std::to_string(fields.size()) + " in \"" + param + "\"");
    }
    // Both amounts are converted before the SDK call, so a bad one leaves nothing recorded.
    // "A17|gem|6.5|USD|60|card" passes 6.5 and 60 on as numbers and the other four fields as text.
    const double currencyAmount = ChargeAmount(fields, 2, "currency amount", param);
    const double virtualCurrencyAmount = ChargeAmount(fields, 4, "virtual currency amount", param);
    Analytics::ChargeRequest(fields[0], fields[1], currencyAmount, fields[3], virtualCurrencyAmount, fields[5]);
}

void TDClient::ChargeSuccess(const std::string& orderid) { Analytics::ChargeSuccess(orderid); }

void TDClient::GetReward(double num, const std::string& reason) { Analytics::Reward(num, reason); }

void TDClient::ItemPurchase(const std::string& name, int number, double diamond) {
    Analytics::ItemPurchase(name, number, diamond);
}

void TDClient::ItemUse(const std::string& name, int number) { Analytics::ItemUse(name, number); }

void TDClient::MissionBegin(const std::string& missionId) { Analytics::MissionBegin(missionId); }

void TDClient::MissionCompleted(const std::string& missionId) { Analytics::MissionCompleted(missionId); }

void TDClient::MissionFailed(const std::string& missionId, const std::string& failedCause) {
    Analytics::MissionFailed(missionId, failedCause);
}

void TDClient::CustomEvent(const std::string& eventid, const std::string& content) {
    EventParams params;
    for (const std::string& item : Split(content, '|')) {
        const std::vector<std::string> pieces = Split(item, ',');
        // For "level,12|mode,hard|x" this drops "x". Empty content is a single item without a
        // comma, so the event is still sent, with no parameters.
        if (pieces.size() < 2) continue;
        const std::string& key = pieces[0];
        // Checked by hand because emplace would silently keep the first value. Keys are compared
        // untrimmed, so "a" and " a" are two keys.
        if (params.count(key)) {
            throw std::invalid_argument("TDClient.CustomEvent: key \"" + key + "\" appears twice in \"" + content + "\"");
        }
        int32_t number = 0;
        if (ParseInt32(pieces[1], number)) {
            params.emplace(key, number);
        } else {
            // The text goes out with its blanks, whereas " 12 " has already become the number 12.
            params.emplace(key, pieces[1]);
        }
    }
    Analytics::CustomEvent(eventid, params);
}

void TDClient::ResetAccount() { account.reset(); }

}  // namespace lumen
