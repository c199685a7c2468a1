/*
 * Calls the stored method unless the observer is cancelled; an empty method is skipped rather than
 * throwing.
 */
#include "engine/mvc/Observer.h"

namespace engine::mvc {

Observer::Observer(Method method, const void* context) : mMethod(std::move(method)), mContext(context) {}

void Observer::NotifyObserver(const INotification& notification) const {
    if (!mCancelled && mMethod) mMethod(notification);
}

}  // namespace engine::mvc
