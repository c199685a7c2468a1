// ui: the host's own dialog: a message and up to two buttons (confirm, cancel) plus a close
// button, shown before the scripts run (the update question). Show builds it from the built-in
// template "MessageBox" under the UI root and fades it in; a click reports 1 (confirm) or 2
// (cancel, close) to the callback and closes the box.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/DocText.h"
#include "engine/core/Ref.h"
#include "host/ui/BaseView.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace lumen {

class MessageBox : public BaseView {
public:
    static void Describe(auto& t) {
        t.Doc("The host's own dialog: a message with confirm, cancel and close buttons, shown before the scripts run.")
            .Base(engine::As<engine::Behaviour>);
    }

    static constexpr uint32_t YES = 1;
    static constexpr uint32_t NO = 2;
    static constexpr uint32_t NONMODAL = 0x8000;
    static constexpr float FADE_SECONDS = 0.3f;

    using Handler = std::function<void(int32_t result)>;
    // What a box shows; its Data holds one.
    struct MessageData {
        std::string msg;
        uint32_t flag = 0;  // YES: the confirm button, NO: the cancel button
        Handler handler;    // may be empty
    };

    // Opens a new box (boxes are independent; several may be open).
    static void Show(const std::string& msg, uint32_t flag, Handler onclose);

    void OnClickConfirm();
    void OnClickCancel();

protected:
    void Start() override;
    void CommitData() override;

private:
    void Close(int32_t result);

    engine::Ref<engine::ui::Text> mContent;
    engine::Ref<engine::ui::Button> mButtonYES;
    engine::Ref<engine::ui::Button> mButtonNO;
    bool mClosed = false;
};

}  // namespace lumen
