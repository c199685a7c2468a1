// ui: HyperlinkText, a text label that understands links written as <a href=NAME>text</a>. It
// shows each link's text in blue, keeps the areas the link's characters were drawn in, and a
// click inside one of them calls onHrefClick with the link's href value.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/lua/LuaFunction.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "host/ui/HyperlinkInfo.h"

namespace lumen {

class HyperlinkText : public engine::ui::Text, public engine::ui::IPointerClickHandler {
public:
    using Handle = std::shared_ptr<engine::lua::LuaFunction>;
    static void Describe(auto& t) {
        t.Doc("A text label whose <a href=NAME>text</a> links show in blue and can be clicked.")
            .Base(engine::As<engine::ui::Text>);
    }

    // Called with the href value of a clicked link; none by default.
    Handle onHrefClick;

    // Marks the mesh for rebuilding and rebuilds the output text and the link list from `text`.
    void SetVerticesDirty() override;
    // The output text for `outputText`: every link replaced by its text in a blue colour tag.
    // Refills the link list (boxes empty until the mesh is built).
    std::string GetOutputText(const std::string& outputText);
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    const std::string& outputText() const { return m_OutputText; }
    const std::vector<HyperlinkInfo>& hrefInfos() const { return m_HrefInfos; }

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
    void OnDestroy() override;

private:
    std::string m_OutputText;
    std::vector<HyperlinkInfo> m_HrefInfos;
};

}  // namespace lumen
