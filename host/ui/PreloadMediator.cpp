/*
 * Connects the facade's progress notifications to a view on screen. Show creates the view, then
 * registers a mediator that holds it; from then on the facade delivers the notifications named in
 * ListNotificationInterests, and HandleNotification passes their bodies to the view's SetData.
 */
#include "host/ui/PreloadMediator.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"
#include "host/util/UtilScene.h"

namespace lumen {

PreloadMediator::PreloadMediator(PreloadView* view) : Mediator(NAME, engine::Ref<engine::Object>(view)) {}

PreloadView* PreloadMediator::Show(engine::Transform* parent) {
    auto* prefab = engine::Resources::Load<engine::Template>("PreloadView");
    if (!prefab) {
        Util::LogError("The built-in template \"PreloadView\" is missing: the update runs without a progress view");
        return nullptr;
    }
    auto* view = Util::AddChild<PreloadView>(parent, prefab);
    if (!view) {
        Util::LogError("The built-in template \"PreloadView\" has no PreloadView component");
        return nullptr;
    }
    // Registered only once a view exists, so both failure returns above leave the facade
    // unchanged.
    AppFacade::Instance()->RegisterMediator(std::make_shared<PreloadMediator>(view));
    return view;
}

// The cast gives null for a missing component as well as for one of another type, so callers need
// a single check.
PreloadView* PreloadMediator::View() const { return dynamic_cast<PreloadView*>(ViewComponent()); }

std::vector<std::string> PreloadMediator::ListNotificationInterests() {
    return {NotiConst::UPDATE_PROGRESS, NotiConst::UPDATE_FINISH};
}

void PreloadMediator::HandleNotification(const engine::mvc::INotification& notification) {
    const std::string& name = notification.Name();
    // Keeps out other notifications, whose bodies may be of a type that PreloadView::ReadData
    // answers with an exception.
    if (name != NotiConst::UPDATE_PROGRESS && name != NotiConst::UPDATE_FINISH) return;
    // The view may be gone already (its scene object destroyed before the mediator was removed).
    if (PreloadView* view = View()) view->SetData(notification.Body());
}

}  // namespace lumen
