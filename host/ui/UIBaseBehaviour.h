// ui: the data-bound protocol of views and small UI parts. Setting Data marks the part dirty; the
// commit (CommitData, overridden to push the data into widgets) runs at once when the part has
// started, otherwise once at its start, after the subclass has found its widgets.
#pragma once
#include <any>

#include "engine/core/Behaviour.h"

namespace lumen {

class UIBaseBehaviour : public engine::Behaviour {
public:
    // No comparison with the old value: setting the same data again commits again.
    virtual void SetData(std::any value);
    virtual const std::any& Data() const { return mData; }
    virtual void Invalidate();

    bool isStarted() const { return mIsStart; }
    bool isInvalid() const { return mInvalidate; }

protected:
    // The start step: a subclass that needs its widgets first finds them, then calls this last.
    void Start() override;
    void OnDestroy() override {}
    virtual void CommitData() {}
    virtual void Validate();

    std::any mData;
    bool mIsStart = false;
    bool mInvalidate = false;
};

}  // namespace lumen
