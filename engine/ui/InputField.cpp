/*
 * Holds the text of an entry field and edits it while the field is focused. Update passes the
 * frame's typed text to ProcessTypedText, which works on decoded code points and stores the result
 * through Set; Set applies the limit, refreshes the label and raises onValueChanged. Clicking or
 * selecting starts an edit, while Enter, deselecting or disabling ends it through
 * DeactivateInputField, which raises onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Writes one to four bytes: the lead byte carries the length mark and top bits, and each following
// byte carries six bits. 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::vector<uint32_t>& cps) {
    std::string s;
    for (uint32_t c : cps) AppendUtf8(s, c);
    return s;
}

}  // namespace

void InputField::SetText(const std::string& value) { Set(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Set(value, false); }

void InputField::Set(const std::string& value, bool notify) {
    std::string v = value;
    if (mCharacterLimit > 0) {
        auto cps = render::TextLayout::Decode(v);
        // The cut is made on code points, so it can't split a multi-byte character. It comes
        // before the comparison below: with limit 3 and text "abc", setting "abcd" is no change
        // and raises nothing.
        if (static_cast<int>(cps.size()) > mCharacterLimit) {
            cps.resize(mCharacterLimit);
            v = Encode(cps);
        }
    }
    if (v == mText) {
        UpdateLabel();
        return;
    }
    // Text and label are updated before the event, so a handler that reads the field sees the new
    // value.
    mText = v;
    UpdateLabel();
    if (notify) onValueChanged.Invoke(mText);
}

void InputField::SetTextComponent(Text* t) {
    mTextComponent = t;
    UpdateLabel();
}
void InputField::SetPlaceholder(Graphic* g) {
    mPlaceholder = g;
    UpdateLabel();
}
void InputField::SetCharacterLimit(int n) {
    mCharacterLimit = n < 0 ? 0 : n;
    // Passing the current text through Set cuts it to the new limit, and notifies only if
    // something was cut.
    Set(mText, true);
}
void InputField::SetContentType(ContentType t) {
    mContentType = t;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = mTextComponent.Get()) {
        if (mContentType == ContentType::Password)
            t->SetText(std::string(render::TextLayout::Decode(mText).size(), '*'));
        else
            t->SetText(mText);
    }
    if (Graphic* p = mPlaceholder.Get()) p->SetEnabled(mText.empty());
}

bool InputField::Accepts(uint32_t c, const std::string& current) const {
    // Control characters are refused except the newline, which the number and alphanumeric types
    // below still reject.
    if (c < 32 && c != '\n') return false;
    switch (mContentType) {
        case ContentType::IntegerNumber: return (c >= '0' && c <= '9') || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            // One decimal separator in total, either point or comma: after "1.5" neither is taken
            // again.
            return (c >= '0' && c <= '9') || (c == '-' && current.empty()) ||
                   ((c == '.' || c == ',') && current.find('.') == std::string::npos &&
                    current.find(',') == std::string::npos);
        case ContentType::Alphanumeric: return c < 128 && std::isalnum(static_cast<int>(c));
        default: return true;
    }
}

void InputField::ProcessTypedText(const std::string& typed) {
    if (!mFocused || mReadOnly) return;
    // Edits gather in a decoded copy and are stored once at the end, so typing "ab\b" into an
    // empty field raises onValueChanged once, with "a".
    auto cps = render::TextLayout::Decode(mText);
    bool changed = false;
    for (uint32_t c : render::TextLayout::Decode(typed)) {
        if (c == '\b') {
            if (!cps.empty()) {
                cps.pop_back();
                changed = true;
            }
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (mLineType != LineType::MultiLineNewline) {
                // Pending characters are stored first, so onEndEdit receives the finished text.
                // Whatever was typed after the line end is dropped.
                if (changed) Set(Encode(cps), true);
                changed = false;
                DeactivateInputField();
                // The field has already lost focus here, so a deselect that reaches it can't raise
                // onEndEdit a second time.
                if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
                    es->SetSelectedGameObject(nullptr);
                return;
            }
        }
        // Skips the character instead of stopping, so a later '\b' in the same input still erases.
        if (mCharacterLimit > 0 && static_cast<int>(cps.size()) >= mCharacterLimit) continue;
        // Checked against the text as edited so far, so a '-' typed right after erasing everything
        // is accepted.
        if (!Accepts(c, Encode(cps))) continue;
        cps.push_back(c);
        changed = true;
    }
    if (changed) Set(Encode(cps), true);
}

void InputField::ActivateInputField() {
    // A click and a selection may both arrive for one press; the second finds the field focused
    // and does nothing.
    if (mFocused || !IsInteractable()) return;
    mFocused = true;
}

void InputField::DeactivateInputField() {
    // This guard gives one onEndEdit per edit, however many of the ending paths run.
    if (!mFocused) return;
    mFocused = false;
    onEndEdit.Invoke(mText);
}

void InputField::Start() { UpdateLabel(); }

void InputField::Update() {
    // Pointer events come first in a frame, so text typed in the frame of the focusing click
    // reaches the field.
    if (mFocused) {
        const std::string& typed = input::Input::inputString();
        if (!typed.empty()) ProcessTypedText(typed);
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSelect(PointerEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

}  // namespace engine::ui
