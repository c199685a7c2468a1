// ui: passes every progress report ("UpdateProgress", "UpdateFinish") to the preload view.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/mvc/Mediator.h"
#include "host/ui/PreloadView.h"

namespace lumen {

class PreloadMediator : public engine::mvc::Mediator {
public:
    static inline const std::string NAME = "PreloadMediator";

    explicit PreloadMediator(PreloadView* view);

    // A copy of the built-in template "PreloadView" under `parent`, with a new mediator on it
    // registered with the facade. None (and an error line) when the template is missing: the
    // update runs on without a progress view.
    static PreloadView* Show(engine::Transform* parent);

    // The view component as a PreloadView; none when it is something else or gone.
    PreloadView* View() const;

    std::vector<std::string> ListNotificationInterests() override;
    void HandleNotification(const engine::mvc::INotification& notification) override;
};

}  // namespace lumen
