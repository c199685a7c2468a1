// update: a listener of a finished patch file. Copies share one identity, which is what removal
// compares; a binding that wraps the same script function twice gives both wraps one key.
#pragma once
#include <functional>
#include <memory>

namespace lumen {

class PatchAction {
public:
    using Function = std::function<void()>;

    PatchAction() = default;
    explicit PatchAction(Function function)
        : mFunction(std::make_shared<const Function>(std::move(function))), mKey(mFunction.get()) {}
    PatchAction(const void* key, Function function)
        : mFunction(std::make_shared<const Function>(std::move(function))), mKey(key) {}

    void operator()() const {
        if (mFunction && *mFunction) (*mFunction)();
    }
    explicit operator bool() const { return mFunction && *mFunction; }
    bool operator==(const PatchAction& other) const { return mKey == other.mKey; }

private:
    std::shared_ptr<const Function> mFunction;
    const void* mKey = nullptr;
};

}  // namespace lumen
