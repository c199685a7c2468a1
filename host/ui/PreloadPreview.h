// ui: shows the preload view without running the update pipeline, for designing the
// "PreloadView" template and checking it on screen: at start it places the template under
// "UIRoot", registers the preload mediator and reports `label` and `progress` through an
// "UpdateProgress" notification, as the pipeline would.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "host/core/PreloadViewData.h"

namespace lumen {

class PreloadView;

class PreloadPreview : public engine::Behaviour {
public:
    static void Describe(auto& t) {
        t.Doc("Shows the PreloadView template under UIRoot with a label and progress, without an update.");
        t.Field("label", &PreloadPreview::label, "The text reported to the view, as an update step would report it.")
            .Field("progress", &PreloadPreview::progress, "The share done reported to the view, 0 to 1.");
    }

    std::string label;
    float progress = 0;

    // The view it made; null before the start or when "UIRoot" or the template is missing.
    PreloadView* view() const;
    // Sends one more report with the current label and progress.
    void Report();

protected:
    void Start() override;

private:
    engine::Ref<PreloadView> mView;
    std::shared_ptr<PreloadViewData> mData = std::make_shared<PreloadViewData>();
};

}  // namespace lumen
