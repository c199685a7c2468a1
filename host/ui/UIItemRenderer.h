// ui: a data-bound UI part whose start, commit and destruction are handed to script functions.
// The handles are callbacks that the script binding fills in (a released script function is an
// empty callback, which counts as not set).
#pragma once
#include <any>
#include <functional>

#include "engine/core/GameObject.h"
#include "host/ui/UIBaseBehaviour.h"

namespace lumen {

class UIItemRenderer : public UIBaseBehaviour {
public:
    using ItemFunction = std::function<void(engine::GameObject* item)>;
    using CommitFunction = std::function<void(engine::GameObject* item, const std::any& data)>;

    // Carried for the scripts; nothing calls it.
    std::function<void()> eventHandler;
    ItemFunction onStart;
    CommitFunction onCommit;
    ItemFunction onDestroy;

protected:
    // A pending commit (and with it onCommit) runs before onStart.
    void Start() override;
    void CommitData() override;
    // The handles are not released here: they belong to whoever assigned them.
    void OnDestroy() override;
};

}  // namespace lumen
