// animation: LMText, the UI text element under the game's own class name, so that scripts and
// listeners can address it; it keeps one saved text besides the shown one.
#pragma once
#include <string>

#include "engine/core/DocText.h"
#include "engine/ui/Text.h"

namespace LM_Game {

class LMText : public engine::ui::Text {
public:
    static void Describe(auto& t) {
        t.Doc("The UI text element under the game's own class name, with one saved text.")
            .Base(engine::As<engine::ui::Text>);
        t.Field("savedText", &LMText::savedText, "A text the scripts keep beside the one shown; empty by default.");
    }

    // Nothing to refresh: the text element redraws itself when its text changes.
    void Refresh() {}

    std::string savedText;
};

}  // namespace LM_Game
