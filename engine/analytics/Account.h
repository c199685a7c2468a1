// analytics: the player account the SDK answers; its setters are recorded like every other call.
#pragma once
#include <string>

namespace engine::analytics {

enum class Gender { Unknown = 0, Male = 1, Female = 2 };

class Account {
public:
    explicit Account(std::string accountId);

    const std::string& AccountId() const { return mAccountId; }
    void SetGameServer(const std::string& gameServer);
    void SetName(const std::string& name);
    void SetAge(int age);
    void SetGender(Gender gender);
    void SetLevel(int level);

private:
    std::string mAccountId;
};

}  // namespace engine::analytics
