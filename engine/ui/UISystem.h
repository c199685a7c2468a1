// ui: the toolkit's steps in the frame: pointer events at the input phase, canvas placement and
// mesh rebuilds at the UI rebuild phase. Installed once per runtime, when the first canvas or
// event system is enabled.
#pragma once

namespace engine::ui {

class UISystem {
public:
    static void EnsureInstalled();
    // The UI rebuild phase: places root canvases and rebuilds dirty meshes.
    static void Rebuild();
};

}  // namespace engine::ui
