/*
 * Sends one hand-set report through the same notification path the update uses. Start adds the
 * view, makes sure a mediator is registered and only then calls Report, because a notification
 * sent earlier would find no mediator to pass it on.
 */
#include "host/ui/PreloadPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/UtilLog.h"
#include "host/ui/PreloadMediator.h"
#include "host/ui/PreloadView.h"
#include "host/util/UtilScene.h"

namespace lumen {

PreloadView* PreloadPreview::view() const { return mView.Get(); }

void PreloadPreview::Start() {
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    if (!root) {
        Util::LogError("UIRoot is null!!");
        return;
    }
    auto* prefab = engine::Resources::Load<engine::Template>("PreloadView");
    if (!prefab) return;  // Resources has said which one is missing
    mView = Util::AddChild<PreloadView>(root->transform(), prefab);
    AppFacade* facade = AppFacade::Instance();
    // A mediator already registered under this name is kept, and no second one is made.
    if (!facade->HasMediator(PreloadMediator::NAME))
        facade->RegisterMediator(std::make_shared<PreloadMediator>(mView.Get()));
    Report();
}

void PreloadPreview::Report() {
    // The same shared object is refilled for each report, so a receiver holding the pointer sees
    // the newest values.
    mData->label = label;
    mData->progress = progress;
    AppFacade::Instance()->SendNotification(NotiConst::UPDATE_PROGRESS, mData);
}

}  // namespace lumen
