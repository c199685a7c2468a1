// ui: a text entry. A click focuses it; while focused it takes the frame's typed text from the
// input module ('\b' erases, '\n' ends a single-line edit); a press elsewhere ends the edit.
// Changes go to onValueChanged, the end of an edit to onEndEdit.
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3, Password = 4 };

    // Templates set the limit before the text, which is cut to it.
    static void Describe(auto& t) {
        using F = InputField;
        t.Doc("A text entry: a click focuses it and typed text goes in.").Base(As<Selectable>);
        t.Property(
             "textComponent", [](const F& f) { return f.mTextComponent; },
             [](F& f, Ref<Text> label) { f.SetTextComponent(label.Get()); }, "The Text label that shows the entered text.")
            .Field("placeholder", &F::mPlaceholder, "The graphic shown while the text is empty; nil for none.",
                   Face::TemplateOnly)
            .Property("characterLimit", &F::characterLimit, &F::SetCharacterLimit,
                      "The most characters (code points) the text may hold; 0 means no limit.")
            .Field("lineType", &F::mLineType,
                   "SingleLine ends the edit on Enter, MultiLineSubmit too, MultiLineNewline types a new line.",
                   Face::TemplateOnly)
            .Field("contentType", &F::mContentType,
                   "What typing accepts: Standard, IntegerNumber, DecimalNumber, Alphanumeric; Password shows stars.",
                   Face::TemplateOnly)
            .Field("readOnly", &F::mReadOnly, "True keeps typing from changing the text.")
            .Property("text", &F::text, &F::SetText, "The entered text; setting a new one raises onValueChanged.");
    }
    InputField() = default;

    const std::string& text() const { return mText; }
    // Notifies onValueChanged when the text changes (after the character limit is applied).
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    Text* textComponent() const { return mTextComponent.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return mPlaceholder.Get(); }
    void SetPlaceholder(Graphic* g);
    // 0 means no limit; counted in characters (code points).
    int characterLimit() const { return mCharacterLimit; }
    void SetCharacterLimit(int n);
    LineType lineType() const { return mLineType; }
    void SetLineType(LineType t) { mLineType = t; }
    ContentType contentType() const { return mContentType; }
    void SetContentType(ContentType t);
    bool readOnly() const { return mReadOnly; }
    void SetReadOnly(bool v) { mReadOnly = v; }

    bool isFocused() const { return mFocused; }
    void ActivateInputField();
    // Ends the edit: onEndEdit with the text.
    void DeactivateInputField();

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    // Applies typed text as the keyboard gives it ('\b' erases the last character, '\n' ends a
    // single-line edit); Update feeds it the input module's text of the frame.
    void ProcessTypedText(const std::string& typed);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Set(const std::string& value, bool notify);
    bool Accepts(uint32_t c, const std::string& current) const;
    void UpdateLabel();

    std::string mText;
    Ref<Text> mTextComponent;
    Ref<Graphic> mPlaceholder;
    int mCharacterLimit = 0;
    LineType mLineType = LineType::SingleLine;
    ContentType mContentType = ContentType::Standard;
    bool mReadOnly = false;
    bool mFocused = false;
};

}  // namespace engine::ui
