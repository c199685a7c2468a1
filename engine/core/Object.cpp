#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Objects are created and destroyed on the main thread only, so the table needs no lock.
struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

SlotTable& Table() {
    static SlotTable* table = new SlotTable();  // outlives static objects destroyed at exit
    return *table;
}

}  // namespace

Object::Object() {
    auto& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    // A slot on the free list holds no object: two objects in one slot would share ids.
    LUMEN_ASSERT(t.slots[index].object == nullptr);
    t.slots[index].object = this;
    mId = {index, t.slots[index].generation};
    ++t.live;
}

Object::Object(std::string name) : Object() { mName = std::move(name); }

Object::~Object() {
    MarkDestroyed();
    auto& t = Table();
    LUMEN_ASSERT(mId.index < t.slots.size() && t.slots[mId.index].object == this && t.live > 0);
    t.slots[mId.index].object = nullptr;
    t.freeList.push_back(mId.index);
    --t.live;
}

void Object::MarkDestroyed() {
    if (mDestroyed) return;
    mDestroyed = true;
    auto& slot = Table().slots[mId.index];
    // A new generation makes every outstanding id stale at once.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
}

Object* Object::Resolve(ObjectId id) {
    auto& t = Table();
    if (id.generation == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
