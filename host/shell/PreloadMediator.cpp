#include "host/shell/PreloadMediator.h"

#include "host/shell/NotiConst.h"

namespace lumen {

PreloadMediator::PreloadMediator(PreloadView* view) : Mediator(NAME, engine::Ref<engine::Object>(view)) {}

PreloadView* PreloadMediator::View() const { return dynamic_cast<PreloadView*>(ViewComponent()); }

std::vector<std::string> PreloadMediator::ListNotificationInterests() {
    return {NotiConst::UPDATE_PROGRESS, NotiConst::UPDATE_FINISH};
}

void PreloadMediator::HandleNotification(const engine::mvc::INotification& notification) {
    const std::string& name = notification.Name();
    if (name != NotiConst::UPDATE_PROGRESS && name != NotiConst::UPDATE_FINISH) return;
    // The view may be gone already (its scene object destroyed before the mediator was removed).
    if (PreloadView* view = View()) view->SetData(notification.Body());
}

}  // namespace lumen
