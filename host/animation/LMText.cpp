/*
 * Describes LMText as a UI text with savedText added.
 */
#include "host/animation/LMText.h"

namespace LM_Game {

void LMText::Describe(engine::TypeBuilder<LMText>& t) { t.Base<engine::ui::Text>().Field("savedText", &LMText::savedText); }

}  // namespace LM_Game
