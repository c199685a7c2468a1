// mvc: the base of a mediator; holds its view component weakly, since scenes destroy components
// whatever the mediator thinks.
#pragma once
#include "engine/core/Ref.h"
#include "engine/mvc/IMediator.h"
#include "engine/mvc/Notifier.h"

namespace engine::mvc {

class Mediator : public IMediator, public Notifier {
public:
    explicit Mediator(std::string name, engine::Ref<engine::Object> viewComponent = nullptr);

    const std::string& MediatorName() const override { return mMediatorName; }
    engine::Object* ViewComponent() const override { return mViewComponent.Get(); }
    void SetViewComponent(engine::Ref<engine::Object> viewComponent) { mViewComponent = viewComponent; }

    std::vector<std::string> ListNotificationInterests() override { return {}; }
    void HandleNotification(const INotification& notification) override {}
    void OnRegister() override {}
    void OnRemove() override {}

private:
    std::string mMediatorName;
    engine::Ref<engine::Object> mViewComponent;
};

}  // namespace engine::mvc
