// ui: the host's UI framework: data-bound view bases, UI layers with depth and screen fitting,
// and the message box.
//
// BaseView is the base of whole views: the data-bound protocol of UIBaseBehaviour plus lookups
// of the widgets below the view.
#pragma once
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "host/ui/UIBaseBehaviour.h"

namespace lumen {

class BaseView : public UIBaseBehaviour {
public:
    // The component on the descendant at `subnode` (child names joined by "/", relative to this
    // view's object); none when no descendant is there or it has no such component.
    template <class T>
    T* FindChild(const std::string& subnode) const {
        engine::GameObject* child = FindChildObject(subnode);
        return child ? child->GetComponent<T>() : nullptr;
    }
    // By registered type name ("Text", "Slider").
    engine::Component* FindChild(const std::string& subnode, const std::string& type) const;
    // By C++ type, matched exactly.
    engine::Component* FindChild(const std::string& subnode, const std::type_info& type) const;

protected:
    engine::GameObject* FindChildObject(const std::string& subnode) const;
};

// The component of `go` whose registered type name (or C++ simple name) is `type`.
engine::Component* FindComponentNamed(const engine::GameObject* go, const std::string& type);

}  // namespace lumen
