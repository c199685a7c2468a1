/*
 * Runs a dialog from creation to its single answer. Show adds a copy of the template under the UI
 * root and stores the message in it; Start later looks up the widgets, wires the clicks and leaves
 * the commit to BaseView::Start, so CommitData finds the text and buttons in place. Each button's
 * click ends in Close, where mClosed lets the first one through, the handler gets the result and
 * the object is destroyed.
 */
#include "host/ui/MessageBox.h"

#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "host/core/AppFacade.h"
#include "host/ui/LayerManager.h"
#include "host/util/UtilScene.h"

namespace lumen {
namespace {

// The reference points into the any itself, so it is good only until mData is set again. An empty
// any or one holding another type throws.
const MessageBox::MessageData& ReadData(const std::any& data) {
    if (auto* plain = std::any_cast<MessageBox::MessageData>(&data)) return *plain;
    throw std::bad_any_cast();
}

}  // namespace

void MessageBox::Show(const std::string& msg, uint32_t flag, Handler onclose) {
    LayerManager* layers = AppFacade::Instance()->GetManager<LayerManager>();
    engine::Transform* root = layers ? layers->UIRoot() : nullptr;
    if (!root)
        throw std::logic_error("MessageBox.Show: there is no UI root (the layer manager is missing or not initialised)");
    auto* prefab = engine::Resources::Load<engine::Template>("MessageBox");
    if (!prefab) throw std::runtime_error("MessageBox.Show: the built-in template \"MessageBox\" is missing");
    MessageBox* box = Util::AddChild<MessageBox>(root, prefab);
    if (!box) throw std::runtime_error("MessageBox.Show: the template \"MessageBox\" has no MessageBox component");
    // Not started yet: this only marks the box dirty; it commits at its start, before it is drawn.
    box->SetData(MessageData{msg, flag, std::move(onclose)});
    // The fade is optional: a template without a CanvasGroup simply appears at once.
    if (auto* group = box->GetComponent<engine::ui::CanvasGroup>()) {
        group->SetAlpha(0);
        // A click can destroy the box within the 0.3 s fade, so the tween holds a Ref; once the
        // group is gone the getter answers the end value 1 and the setter does nothing.
        engine::Ref<engine::ui::CanvasGroup> ref(group);
        auto fade = engine::tween::Tweens::To([ref] { return ref ? ref->alpha() : 1.0f; },
                                              [ref](float a) {
                                                  if (ref) ref->SetAlpha(a);
                                              },
                                              1.0f, FADE_SECONDS);
        fade->SetTarget(group);
        fade->SetEase(engine::tween::Ease::OutSine);
        fade->PlayForward();
    }
}

void MessageBox::Start() {
    engine::Ref<MessageBox> self(this);
    mContent = FindChild<engine::ui::Text>("Content/Text");
    mButtonYES = FindChild<engine::ui::Button>("Buttons/YES");
    if (auto* yes = mButtonYES.Get())
        yes->onClick.AddListener([self] {
            if (self) self->OnClickConfirm();
        });
    mButtonNO = FindChild<engine::ui::Button>("Buttons/NO");
    if (auto* no = mButtonNO.Get())
        no->onClick.AddListener([self] {
            if (self) self->OnClickCancel();
        });
    if (auto* close = FindChild<engine::ui::Button>("Close"))
        close->onClick.AddListener([self] {
            if (self) self->OnClickCancel();
        });
    // Must stay last: a pending commit writes through the widget Refs filled above and skips those
    // that are still null.
    BaseView::Start();
}

void MessageBox::CommitData() {
    const MessageData& data = ReadData(mData);
    if (auto* content = mContent.Get()) content->SetText(data.msg);
    // Flag 1 shows confirm alone and 3 shows both; NONMODAL by itself hides both, and the close
    // button, which no bit controls, remains.
    if (auto* yes = mButtonYES.Get()) yes->gameObject()->SetActive((data.flag & YES) != 0);
    if (auto* no = mButtonNO.Get()) no->gameObject()->SetActive((data.flag & NO) != 0);
}

void MessageBox::OnClickConfirm() { Close(static_cast<int32_t>(YES)); }

void MessageBox::OnClickCancel() { Close(static_cast<int32_t>(NO)); }

void MessageBox::Close(int32_t result) {
    // The box goes at the end of the frame; a second click before then must not answer twice.
    if (mClosed) return;
    mClosed = true;
    // The handler is copied, so it stays alive even if it replaces this box's data while it runs.
    // A box without data closes with no callback instead of a bad_any_cast.
    Handler handler = mData.has_value() ? ReadData(mData).handler : Handler{};
    // Closed even when the handler throws: an answered box that stays on screen would take no
    // further clicks.
    struct DestroyAfter {
        engine::GameObject* go;
        ~DestroyAfter() { engine::Destroy(go); }
    } destroyAfter{gameObject()};
    if (handler) handler(result);
}

}  // namespace lumen
