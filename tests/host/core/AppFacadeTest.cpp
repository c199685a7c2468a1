/*
 * Exercises the application facade: a single instance that is handed a main object at startup,
 * announces this with a "Splash" notification and then keeps managers as components on that
 * object. A probe command records what the facade looks like while the notification is being
 * delivered. Managers are filed under their simple class name, which decides lookup, repeated
 * adding and name clashes. Startup has to come before the first manager is added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/mvc/SimpleCommand.h"
#include "host/core/AppFacade.h"
#include "host/core/CoreFixture.h"
#include "host/core/Manager.h"
#include "host/core/NotiConst.h"

using lumen::AppFacade;

namespace {
class LayerManager : public lumen::Manager {};
class SoundManager : public lumen::Manager {};
namespace a {
// Shares its simple name with the class in namespace b, which is what makes the two collide in the
// facade.
class ClashManager : public lumen::Manager {};
}  // namespace a
namespace b {
class ClashManager : public lumen::Manager {};
}  // namespace b

// Records what the facade looked like when "Splash" arrived.
struct SplashProbe {
    // Static because commands are registered by type, so a test never holds the instance that
    // runs. The tests set the values back before they use them.
    static inline int count = 0;
    static inline engine::GameObject* mainAtSplash = nullptr;
};
class ProbeCommand : public engine::mvc::SimpleCommand {
public:
    void Execute(const engine::mvc::INotification&) override {
        ++SplashProbe::count;
        SplashProbe::mainAtSplash = AppFacade::Instance()->MainObject();
    }
};
}  // namespace

class AppFacadeTest : public CoreFixture {
protected:
    // The base goes first: it drops the old facade and starts the runtime, and only then is the
    // main object created.
    void SetUp() override {
        CoreFixture::SetUp();
        main = engine::GameObject::Create("Main");
    }
    engine::GameObject* main = nullptr;
};

TEST_F(AppFacadeTest, InstanceIsOneFacade) {
    EXPECT_EQ(AppFacade::Instance(), AppFacade::Instance());
    EXPECT_EQ(AppFacade::Instance()->MainObject(), nullptr);
}

TEST_F(AppFacadeTest, StartupSetsMainObjectThenSendsSplashInsideTheCall) {
    SplashProbe::count = 0;
    SplashProbe::mainAtSplash = nullptr;
    // Registered before Startup, because the notification is sent inside that call and a later
    // registration would miss it.
    AppFacade::Instance()->RegisterCommand<ProbeCommand>(lumen::NotiConst::SPLASH);
    AppFacade::Instance()->Startup(main);
    EXPECT_EQ(SplashProbe::count, 1);
    // Shows the order inside Startup: the main object is already set when the command runs.
    EXPECT_EQ(SplashProbe::mainAtSplash, main);
    EXPECT_EQ(AppFacade::Instance()->MainObject(), main);
    EXPECT_EQ(main->scene(), -1) << "the main object survives scene loads";
}

TEST_F(AppFacadeTest, ConstructionRegistersTheCommandsTheShellHandsIt) {
    // Without a setup the facade names no command: a manager's test needs nothing undone.
    EXPECT_FALSE(AppFacade::Instance()->HasCommand(lumen::NotiConst::SPLASH));

    // The check above has already constructed a facade, and a setup runs only during construction.
    // It takes a new facade to see it.
    engine::mvc::Facade::DestroyInstance();
    std::vector<bool> splashBefore;
    AppFacade::SetCommandSetup([&](AppFacade* facade) {
        splashBefore.push_back(facade->HasCommand(lumen::NotiConst::SPLASH));
        facade->RegisterCommand<ProbeCommand>(lumen::NotiConst::SPLASH);
    });
    AppFacade* facade = AppFacade::Instance();
    AppFacade::Instance();  // only the construction runs the setup
    // The setup holds a reference to the local vector. Left in place, it would run again for the
    // next facade constructed, after that vector is gone.
    AppFacade::SetCommandSetup({});
    // A single entry means that the setup ran once; false means that nothing had registered the
    // command before it.
    EXPECT_EQ(splashBefore, std::vector<bool>{false});
    EXPECT_TRUE(facade->HasCommand(lumen::NotiConst::SPLASH));

    SplashProbe::count = 0;
    facade->Startup(engine::GameObject::Create("Main2"));
    EXPECT_EQ(SplashProbe::count, 1);
}

TEST_F(AppFacadeTest, AddManagerTwiceAnswersTheSameComponent) {
    auto* facade = AppFacade::Instance();
    facade->Startup(main);
    auto* first = facade->AddManager<LayerManager>();
    auto* second = facade->AddManager<LayerManager>();
    EXPECT_EQ(first, second);
    // The second call finds the existing manager by name and returns it, so no second component is
    // attached.
    EXPECT_EQ(main->GetComponents<LayerManager>().size(), 1u);
    EXPECT_EQ(first->facade, facade);
    EXPECT_EQ(facade->GetManager<LayerManager>(), first);
    EXPECT_EQ(facade->GetManagerNamed("LayerManager"), first);
}

TEST_F(AppFacadeTest, MissingManagersAnswerNullAndCreateNothing) {
    auto* facade = AppFacade::Instance();
    facade->Startup(main);
    size_t before = main->components().size();
    EXPECT_EQ(facade->GetManager<SoundManager>(), nullptr);
    // Removing a manager that was never added does nothing and does not throw.
    facade->RemoveManager<SoundManager>();
    EXPECT_EQ(main->components().size(), before);
}

TEST_F(AppFacadeTest, RemoveManagerDestroysTheComponent) {
    auto* facade = AppFacade::Instance();
    facade->Startup(main);
    engine::Ref<SoundManager> sound = facade->AddManager<SoundManager>();
    facade->RemoveManager<SoundManager>();
    EXPECT_EQ(facade->GetManager<SoundManager>(), nullptr);
    // The facade forgets the manager at once, while the component's destruction is checked only
    // after a frame has passed.
    Frames(1);
    EXPECT_FALSE(sound);
}

TEST_F(AppFacadeTest, SameSimpleNameOfAnotherTypeIsAnInvalidCast) {
    auto* facade = AppFacade::Instance();
    facade->Startup(main);
    facade->AddManager<a::ClashManager>();
    // Both types are filed as "ClashManager", so the lookup for b finds the component of a, and
    // the cast fails. The throw comes before anything is attached, as the count of 0 below shows.
    EXPECT_THROW(facade->AddManager<b::ClashManager>(), lumen::InvalidCastError);
    EXPECT_THROW(facade->GetManager<b::ClashManager>(), lumen::InvalidCastError);
    EXPECT_EQ(main->GetComponents<b::ClashManager>().size(), 0u);
}

TEST_F(AppFacadeTest, AddManagerBeforeStartupIsAnError) {
    // Without Startup there is no main object to attach the component to.
    EXPECT_THROW(AppFacade::Instance()->AddManager<LayerManager>(), std::logic_error);
}
