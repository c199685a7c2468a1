// script: the data-bound view base under a name of its own, for views that scripts drive and
// that object templates name.
#pragma once
#include "engine/core/DocText.h"
#include "host/ui/BaseView.h"

namespace lumen {

class LuaBaseView : public BaseView {
public:
    static void Describe(auto& t) {
        t.Doc("A data-bound view that scripts drive: setting Data redraws it once it has started.")
            .Base(engine::As<engine::Behaviour>);
    }
};

}  // namespace lumen
