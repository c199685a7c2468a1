// core: the base of every engine object (scene objects, components, assets). Objects live in a
// slot table and are named by {index, generation} ids, so a Ref resolves in O(1) and answers
// null once its object is destroyed.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
    bool IsNone() const { return generation == 0; }
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceID() const { return mId; }
    // A component's name is its scene object's (as every reader of it expects); other objects
    // keep their own.
    virtual const std::string& name() const { return mName; }
    virtual void SetName(std::string name) { mName = std::move(name); }

    // The live object behind an id, or null when it is gone (or marked destroyed).
    static Object* Resolve(ObjectId id);
    // Number of live objects (for leak checks in tests).
    static size_t LiveCount();

    // Set once destruction has begun: from then on refs answer null.
    bool IsDestroyed() const { return mDestroyed; }

protected:
    friend class Runtime;
    // Destroy() of an object that is neither a scene object nor a component: by default it only
    // turns refs null; owners such as asset caches free it.
    virtual void OnDestroyRequested() { MarkDestroyed(); }
    // Turns every ref to this object null ahead of the object's deletion.
    void MarkDestroyed();

private:
    ObjectId mId;
    std::string mName;
    bool mDestroyed = false;
};

// True when `o` is null or destroyed: the test scripts and host code use for "gone".
inline bool IsNull(const Object* o) { return o == nullptr || o->IsDestroyed(); }

}  // namespace engine
