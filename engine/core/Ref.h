// core: a weak handle to an engine object that turns null when the object is destroyed.
#pragma once
#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : mId(object ? object->GetInstanceID() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& other) requires std::is_convertible_v<U*, T*> : mId(other.id()) {}

    T* Get() const {
        // The id was taken from a T, so the slot holds a T while its generation matches.
        return static_cast<T*>(Object::Resolve(mId));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return mId == other.mId; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectId id() const { return mId; }
    void Reset() { mId = {}; }

private:
    ObjectId mId;
};

template <class T>
Ref<T> MakeRef(T* object) {
    return Ref<T>(object);
}

}  // namespace engine
