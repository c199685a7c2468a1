// ui: the data-bound protocol of BaseView for small UI parts, without the child lookups.
#pragma once
#include <any>

#include "engine/core/Behaviour.h"

namespace lumen {

class UIBaseBehaviour : public engine::Behaviour {
public:
    virtual void SetData(std::any value);
    virtual const std::any& Data() const { return mData; }
    virtual void Invalidate();

    bool isStarted() const { return mIsStart; }
    bool isInvalid() const { return mInvalidate; }

protected:
    void Start() override;
    void OnDestroy() override {}
    virtual void CommitData() {}
    virtual void Validate();

    std::any mData;
    bool mIsStart = false;
    bool mInvalidate = false;
};

}  // namespace lumen
