// core: a count of changes to the shape of the scene: objects made, moved in the hierarchy,
// activated, deactivated or destroyed, components added, enabled, disabled or removed. Caches of
// what the scene holds (the UI's canvases, masks and groups, the world's renderers) look again
// only when it moved, instead of walking the scene's types every frame.
#pragma once
#include <atomic>
#include <cstdint>

namespace engine {

class SceneChanges {
public:
    static uint64_t count() { return sCount.load(std::memory_order_relaxed); }
    static void Note() { sCount.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> sCount{1};
};

}  // namespace engine
