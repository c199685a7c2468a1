/*
 * Exercises the pool manager in two forms: pools of game objects cloned from a template and looked
 * up by a string name, and typed pools of plain values looked up by element type. The fixture
 * builds a new runtime, a main object and a facade for each test, then adds the manager to that
 * facade. Tests take objects out with Get and hand them back with Release, checking the order, the
 * active flag, the parent and the warnings. Parked game objects sit under one shared root, so the
 * root's child count shows how many copies were made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mvc/Facade.h"
#include "host/core/AppFacade.h"
#include "host/util/PoolManager.h"
#include "support/TempDir.h"

using lumen::PoolManager;

namespace {
namespace first {
// Has the same simple name as second::Bullet but a different member, so the typed pool test can
// aim two unrelated types at one slot.
struct Bullet {
    int id = 0;
};
}  // namespace first
namespace second {
struct Bullet {
    std::string tag;
};
}  // namespace second
}  // namespace

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The facade is a singleton that outlives a test, so an instance left by an earlier one
        // has to go before Startup runs with the new main object.
        engine::mvc::Facade::DestroyInstance();
        engine::Application::Configure(dir.str(), dir.str() + "/StreamingAssets", dir.str() + "/data", "PoolTest");
        runtime = std::make_unique<engine::Runtime>();
        main = engine::GameObject::Create("Main");
        lumen::AppFacade::Instance()->Startup(main);
        pools = lumen::AppFacade::Instance()->AddManager<PoolManager>();
        // The extra pair of braces makes "children" an array with one object in it. With one pair
        // fewer the JSON would be a single object instead of a list.
        bulletTemplate = std::make_unique<engine::Template>(
            "Bullet", nlohmann::json{{"name", "Bullet"}, {"children", {{{"name", "Trail"}}}}}, "test");
    }
    void TearDown() override {
        runtime.reset();
        engine::mvc::Facade::DestroyInstance();
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::Runtime> runtime;
    engine::GameObject* main = nullptr;
    PoolManager* pools = nullptr;
    // Tests pass this to CreatePool as a raw pointer. As a fixture member it is destroyed after
    // TearDown, so it outlives the runtime and the pools that were given it.
    std::unique_ptr<engine::Template> bulletTemplate;
};

TEST_F(PoolManagerTest, PoolRootIsMadeOnceUnderTheManager) {
    engine::Transform* root = pools->PoolRootObject();
    EXPECT_EQ(root->gameObject()->name(), "ObjectPool");
    EXPECT_EQ(root->parent(), main->transform());
    EXPECT_EQ(root->localScale(), engine::Vector3::one());
    EXPECT_EQ(pools->PoolRootObject(), root);
}

TEST_F(PoolManagerTest, AFixedPoolHandsOutItsObjectsLastInFirstOut) {
    // Three copies are made up front. The 10 does not let the pool grow: the fourth Get below
    // still returns null.
    pools->CreatePool("bullets", 3, 10, bulletTemplate.get());
    engine::Transform* root = pools->PoolRootObject();
    ASSERT_EQ(root->childCount(), 3);
    for (auto* child : root->children()) EXPECT_FALSE(child->gameObject()->activeSelf());

    engine::GameObject* a = pools->Get("bullets");
    engine::GameObject* b = pools->Get("bullets");
    engine::GameObject* c = pools->Get("bullets");
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_NE(a->transform()->Find("Trail"), nullptr) << "copies hold the template's children";

    engine::LogCapture log;
    EXPECT_EQ(pools->Get("bullets"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No object available & cannot grow pool: bullets"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "No object available in pool. Consider setting fixedSize to false.: bullets"));

    // a goes back first and b second, so b lies on top and comes out first.
    pools->Release("bullets", a);
    pools->Release("bullets", b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(pools->Get("bullets"), b);
    EXPECT_EQ(pools->Get("bullets"), a);
}

TEST_F(PoolManagerTest, UnknownNamesAndForeignObjects) {
    engine::LogCapture log;
    EXPECT_EQ(pools->Get("nope"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid pool name specified: nope"));
    auto* stray = engine::GameObject::Create("stray");
    // With an unknown name Release only warns, and the object stays active and untouched.
    pools->Release("nope", stray);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No pool available with name: nope"));
    EXPECT_TRUE(stray->activeSelf());

    // The pool starts with no objects, so the stray released into it is the one thing Get can
    // return.
    pools->CreatePool("fx", 0, 1, bulletTemplate.get());
    pools->Release("fx", stray);
    EXPECT_EQ(stray->transform()->parent(), pools->PoolRootObject());
    EXPECT_EQ(pools->Get("fx"), stray) << "a foreign object makes the pool larger";
}

TEST_F(PoolManagerTest, ASecondPoolOfTheSameNameReplacesTheFirst) {
    pools->CreatePool("p", 2, 2, bulletTemplate.get());
    // The root then holds 2 + 1 = 3 children, but the name leads to the new pool alone, which has
    // one object to give before it runs out.
    pools->CreatePool("p", 1, 1, bulletTemplate.get());
    EXPECT_EQ(pools->PoolRootObject()->childCount(), 3) << "the first pool's objects stay under the root";
    EXPECT_NE(pools->Get("p"), nullptr);
    EXPECT_EQ(pools->Get("p"), nullptr);
}

TEST_F(PoolManagerTest, TypedPoolsByElementTypeSimpleName) {
    int gets = 0, releases = 0;
    pools->CreatePool<first::Bullet>([&](first::Bullet&) { ++gets; }, [&](first::Bullet&) { ++releases; });
    // The get callback does not run for an empty pool, which is why gets is 1 and not 2 at the
    // end.
    EXPECT_EQ(pools->Get<first::Bullet>().id, 0) << "an empty pool gives the empty value";
    pools->Release(first::Bullet{7});
    pools->Release(first::Bullet{8});
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(pools->Get<first::Bullet>().id, 8);
    EXPECT_EQ(gets, 1);

    // Same simple name, other type: one slot, which the other type cannot read.
    EXPECT_EQ(pools->GetPool<second::Bullet>(), nullptr);
    // The slot belongs to first::Bullet, so this value is dropped: reading it back gives an empty
    // tag, and the 7 released earlier is still there to take.
    pools->Release(second::Bullet{"x"});
    EXPECT_EQ(pools->Get<second::Bullet>().tag, "");
    EXPECT_EQ(pools->Get<first::Bullet>().id, 7);
    EXPECT_EQ(pools->Get<int>(), 0) << "no pool: nothing, no log";
}
