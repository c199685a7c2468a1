// mvc: the plain notification the facade sends.
#pragma once
#include "engine/mvc/INotification.h"

namespace engine::mvc {

// Owns its three values; the accessors return references into it, valid only while it lives.
class Notification : public INotification {
public:
    explicit Notification(std::string name, std::any body = {}, std::string type = "");

    const std::string& Name() const override { return mName; }
    const std::any& Body() const override { return mBody; }
    const std::string& Type() const override { return mType; }
    // Handlers receive a const INotification, which has no setters, so the body is normally
    // replaced before sending.
    void SetBody(std::any body) { mBody = std::move(body); }
    void SetType(std::string type) { mType = std::move(type); }

private:
    std::string mName;
    std::any mBody;
    std::string mType;
};

}  // namespace engine::mvc
