/*
 * Checks how a progress report reaches the screen: it is sent as a notification through the
 * facade, the registered mediator picks it up and hands it to the view, and the view writes a
 * label, a percentage and a slider value. The fixture builds the view from its real template and
 * registers the mediator, so most tests only send a report and read the widgets. A report sent
 * before the view has started waits for the first frame, while later ones show at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/mvc/Notification.h"
#include "engine/ui/UI.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/ui/PreloadMediator.h"
#include "host/ui/PreloadPreview.h"
#include "host/ui/PreloadView.h"
#include "host/ui/UIFixture.h"
#include "host/util/UtilScene.h"

using namespace engine;
using engine::ui::Slider;
using engine::ui::Text;
using lumen::AppFacade;
using lumen::NotiConst;
using lumen::PreloadMediator;
using lumen::PreloadView;
using lumen::PreloadViewData;

namespace {

class PreloadViewTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        root = MakeRoot();
        auto* prefab = Resources::Load<Template>("PreloadView");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // with a null view.
        ASSERT_NE(prefab, nullptr);
        view = lumen::Util::AddChild<PreloadView>(root->transform(), prefab);
        ASSERT_NE(view, nullptr);
        lumen::AppFacade::Instance()->RegisterMediator(std::make_shared<PreloadMediator>(view));
    }
    std::string Label() const { return view->FindChild<Text>("Slider/Text")->text(); }
    std::string Percent() const { return view->FindChild<Text>("Loadtext")->text(); }
    float Bar() const { return view->FindChild<Slider>("Slider")->value(); }
    // The pointer itself is sent, so the receiver sees the very object the test holds and may
    // change later.
    void Report(const std::string& name, std::shared_ptr<PreloadViewData> data) {
        AppFacade::Instance()->SendNotification(name, data);
    }

    GameObject* root = nullptr;
    PreloadView* view = nullptr;
    std::shared_ptr<PreloadViewData> data = std::make_shared<PreloadViewData>();
};

}  // namespace

TEST_F(PreloadViewTest, TheShippedTemplateHasTheWidgetsTheViewNeeds) {
    ASSERT_NE(view->FindChild<Text>("Loadtext"), nullptr);
    ASSERT_NE(view->FindChild<Text>("Slider/Text"), nullptr);
    auto* slider = view->FindChild<Slider>("Slider");
    ASSERT_NE(slider, nullptr);
    // With a range of 0 to 1 the progress can be used as the slider's value without scaling.
    EXPECT_EQ(slider->minValue(), 0.0f);
    EXPECT_EQ(slider->maxValue(), 1.0f);
    EXPECT_NE(slider->fillRect(), nullptr);
}

TEST_F(PreloadViewTest, ProgressReportBeforeTheStartIsShownAtTheStart) {
    data->label = "Unzipping the file";
    data->progress = 0.456f;
    Report(NotiConst::UPDATE_PROGRESS, data);
    // The values are stored but not yet written to the widgets; the frame below starts the view
    // and commits them.
    EXPECT_TRUE(view->isInvalid());
    Frame();
    EXPECT_EQ(Label(), "Unzipping the file...");
    // 0.456 is 45.6 percent, rounded to the nearest whole number. The bar keeps the unrounded
    // value.
    EXPECT_EQ(Percent(), "46 %");
    EXPECT_FLOAT_EQ(Bar(), 0.456f);
    // The slider's fill follows its value.
    auto* fill = view->FindChild<Slider>("Slider")->fillRect();
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.456f);
}

TEST_F(PreloadViewTest, TheSameReportObjectChangedInPlaceCommitsEveryTime) {
    Frame();
    data->label = "Checking";
    data->progress = 0;
    Report(NotiConst::UPDATE_PROGRESS, data);
    EXPECT_EQ(Label(), "Checking...");
    EXPECT_EQ(Percent(), "0 %");
    // Same object and same label, only the number differs. A view that compared pointers to detect
    // a change would stay at 0 %. No frame runs in between, so the commit must happen within the
    // report.
    data->progress = 1;
    Report(NotiConst::UPDATE_FINISH, data);
    EXPECT_EQ(Percent(), "100 %");
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    // A plain value is taken too.
    AppFacade::Instance()->SendNotification(NotiConst::UPDATE_PROGRESS, PreloadViewData{"Plain", 0.25f});
    EXPECT_EQ(Label(), "Plain...");
    EXPECT_EQ(Percent(), "25 %");
}

TEST_F(PreloadViewTest, OtherNotificationsLeaveTheViewAlone) {
    Frame();
    data->label = "Before";
    data->progress = 0.5f;
    Report(NotiConst::UPDATE_PROGRESS, data);
    // Its values differ from those on screen, so a report wrongly accepted would show.
    auto other = std::make_shared<PreloadViewData>(PreloadViewData{"Other", 0.9f});
    Report(NotiConst::STARTUP, other);
    Report("SomethingElse", other);
    auto mediator =
        std::dynamic_pointer_cast<PreloadMediator>(AppFacade::Instance()->RetrieveMediator(PreloadMediator::NAME));
    ASSERT_NE(mediator, nullptr);
    // Calls the mediator directly, past the facade's filtering by interests, to prove that it also
    // ignores unknown names by itself.
    mediator->HandleNotification(engine::mvc::Notification("SomethingElse", other));
    EXPECT_EQ(Label(), "Before...");
    EXPECT_EQ(Percent(), "50 %");
    EXPECT_EQ(mediator->ListNotificationInterests(),
              (std::vector<std::string>{NotiConst::UPDATE_PROGRESS, NotiConst::UPDATE_FINISH}));
    EXPECT_EQ(mediator->View(), view);
}

TEST_F(PreloadViewTest, MediatorOfAnotherComponentHasNoView) {
    auto* text = view->FindChild<Text>("Loadtext");
    PreloadMediator onText(nullptr);
    EXPECT_EQ(onText.View(), nullptr);
    // Any engine object can be set here, but View() returns only a PreloadView, so a text
    // component gives null as well.
    onText.SetViewComponent(engine::Ref<engine::Object>(text));
    EXPECT_EQ(onText.View(), nullptr);
    EXPECT_EQ(onText.MediatorName(), "PreloadMediator");
    // A report after the view's object was destroyed is dropped quietly.
    DestroyImmediate(view->gameObject());
    Report(NotiConst::UPDATE_PROGRESS, data);
}

TEST(PreloadViewFormat, PercentLikePZero) {
    // Halves round up: 0.005 is 0.5 and gives 1, 0.125 is 12.5 and gives 13. A tiny negative value
    // shows no minus sign, and values above 1 aren't clamped, so 1.5 gives 150.
    struct Case {
        float progress;
        const char* text;
    } cases[] = {{0.456f, "46 %"}, {0, "0 %"},       {1, "100 %"},     {0.005f, "1 %"},
                 {0.994f, "99 %"}, {0.125f, "13 %"}, {-0.001f, "0 %"}, {1.5f, "150 %"}};
    for (const auto& c : cases) EXPECT_EQ(PreloadView::FormatPercent(c.progress), c.text) << c.progress;
}

TEST_F(PreloadViewTest, PreviewShowsTheViewThroughTheMediator) {
    // Removes what SetUp built, so the view and the mediator found below can only come from the
    // preview.
    DestroyImmediate(view->gameObject());
    AppFacade::Instance()->RemoveMediator(PreloadMediator::NAME);
    auto* preview = GameObject::Create("Preview")->AddComponent<lumen::PreloadPreview>();
    preview->label = "Unzipping the file";
    preview->progress = 0.456f;
    // Time for the preview to start and for the view it creates to start and commit.
    Frames(2);
    PreloadView* shown = preview->view();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform()->parent(), root->transform());
    EXPECT_EQ(shown->FindChild<Text>("Slider/Text")->text(), "Unzipping the file...");
    EXPECT_EQ(shown->FindChild<Text>("Loadtext")->text(), "46 %");
    EXPECT_TRUE(AppFacade::Instance()->HasMediator(PreloadMediator::NAME));
}
