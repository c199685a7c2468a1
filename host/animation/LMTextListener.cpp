/*
 * Looks up the LMText once at start, then writes a value to it only when the keys match.
 */
#include "host/animation/LMTextListener.h"

#include "engine/core/GameObject.h"

namespace LM_Game {

void LMTextListener::Start() { text = GetComponent<LMText>(); }

void LMTextListener::OnListeneting(const std::string& _key, const std::string& _value) {
    if (_key == OnListening && text) text->SetText(_value);
}

}  // namespace LM_Game
