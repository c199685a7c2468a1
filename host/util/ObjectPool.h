// util: a typed pool of plain objects: it hands out only what was released into it, calling the
// optional get and release actions on each element.
#pragma once
#include <functional>
#include <vector>

namespace lumen {

class IObjectPool {
public:
    virtual ~IObjectPool() = default;
};

template <class T>
class ObjectPool : public IObjectPool {
public:
    using Action = std::function<void(T&)>;
    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : mActionOnGet(std::move(actionOnGet)), mActionOnRelease(std::move(actionOnRelease)) {}

    // The most recently released element; the type's empty value when the pool holds none.
    T Get() {
        if (mStack.empty()) return T{};
        T element = std::move(mStack.back());
        mStack.pop_back();
        if (mActionOnGet) mActionOnGet(element);
        return element;
    }
    void Release(T element) {
        if (mActionOnRelease) mActionOnRelease(element);
        mStack.push_back(std::move(element));
    }
    size_t countInactive() const { return mStack.size(); }

private:
    std::vector<T> mStack;
    Action mActionOnGet;
    Action mActionOnRelease;
};

}  // namespace lumen
