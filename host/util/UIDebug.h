// util: the last lines of a debug log, drawn in red over everything by the immediate-mode GUI,
// with no UI set-up: the first line logged creates a scene object "UIDebug" that draws them.
// The lines belong to the whole process; at most 21 are kept.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "host/util/AnyValue.h"

namespace lumen {

class UIDebug : public engine::Behaviour {
public:
    static constexpr size_t MAX_LINES = 21;

    // One line per piece between line feeds; nothing for an empty text.
    static void Log(const std::string& s);
    // The values' text forms joined with ", " into one line.
    static void Log(const std::vector<AnyValue>& objs);
    static void LogString(const std::string& text);
    static void Clear();
    static void CreateInstance();
    // The front rectangle of the box as red debug lines for one frame (the depth is ignored).
    static void DrawBounds(const engine::Bounds& b);

    static const std::vector<std::string>& lines() { return mLines; }
    static UIDebug* instance() { return mInstance.Get(); }
    // The text form of a value in a joined line ("True", "1.5", "" for a missing value).
    static std::string TextOf(const AnyValue& value);

protected:
    void OnGUI() override;

private:
    static inline std::vector<std::string> mLines;
    static inline engine::Ref<UIDebug> mInstance;
};

}  // namespace lumen
