/*
 * Moves name, body and type into the notification, which then owns them.
 */
#include "engine/mvc/Notification.h"

namespace engine::mvc {

Notification::Notification(std::string name, std::any body, std::string type)
    : mName(std::move(name)), mBody(std::move(body)), mType(std::move(type)) {}

}  // namespace engine::mvc
