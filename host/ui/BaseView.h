// ui: the host's UI framework: data-bound view bases, UI layers with depth and screen fitting,
// and the message box.
//
// BaseView is the base of whole views. Setting Data marks the view dirty; the commit
// (CommitData, overridden by each view to push the data into its widgets) runs at once when the
// view has started, otherwise once at its start, after the subclass has found its widgets.
#pragma once
#include <any>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace lumen {

class BaseView : public engine::Behaviour {
public:
    // No comparison with the old value: setting the same data again commits again.
    virtual void SetData(std::any value);
    virtual const std::any& Data() const { return mData; }
    virtual void Invalidate();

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

    bool isStarted() const { return mIsStart; }
    bool isInvalid() const { return mInvalidate; }

protected:
    // The start step: a subclass that needs its widgets first finds them, then calls this last.
    void Start() override;
    void OnDestroy() override {}
    virtual void CommitData() {}
    virtual void Validate();

    engine::GameObject* FindChildObject(const std::string& subnode) const;

    std::any mData;
    bool mIsStart = false;
    bool mInvalidate = false;
};

// The component of `go` whose registered type name (or C++ simple name) is `type`.
engine::Component* FindComponentNamed(const engine::GameObject* go, const std::string& type);

}  // namespace lumen
