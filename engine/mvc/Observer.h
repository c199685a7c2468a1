// mvc: one listener of a notification name: a method plus the object it belongs to, so the view
// can find and remove it again.
#pragma once
#include <functional>

#include "engine/mvc/INotification.h"

namespace engine::mvc {

class Observer {
public:
    using Method = std::function<void(const INotification&)>;

    Observer(Method method, const void* context);

    // Does nothing once cancelled: a dispatch that copied the list before the removal must not
    // reach an observer that is gone.
    void NotifyObserver(const INotification& notification) const;
    bool CompareNotifyContext(const void* context) const { return mContext == context; }
    void Cancel() { mCancelled = true; }
    bool IsCancelled() const { return mCancelled; }

private:
    Method mMethod;
    const void* mContext;
    bool mCancelled = false;
};

}  // namespace engine::mvc
