// animation: LMText, the UI text element under the game's own class name, so that scripts and
// listeners can address it; it keeps one saved text besides the shown one.
#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace LM_Game {

class LMText : public engine::ui::Text {
public:
    static void Describe(engine::TypeBuilder<LMText>& t);

    // Nothing to refresh: the text element redraws itself when its text changes.
    void Refresh() {}

    std::string savedText;
};

}  // namespace LM_Game
