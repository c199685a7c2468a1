// The editor stubs written from the binding records: component lookups answer the class each type
// name selects, value types list their fields and operators, callbacks carry their parameters,
// a callback annotation on a member that takes no function is refused at binding time, and the
// descriptions, built on demand, land where the binding lines put them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "LuaFixture.h"
#include "engine/lua/LuaApiWriter.h"
#include "engine/ui/UI.h"
#include "support/Modules.h"

namespace luatest {
namespace {

using engine::lua::LuaBinder;
using engine::lua::LuaFunction;

// A component the scripts know as "Gauge" (bound and registered), and a host class with callbacks.
class Gauge : public engine::Behaviour {
public:
    std::shared_ptr<LuaFunction> onFull;
    std::function<void(engine::GameObject*, int)> onStep;
    int level = 0;
};

void BindApiClasses(LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    b.Class<Gauge>("Test.Gauge")
        .Base<engine::Behaviour>()
        .Property("onFull", &Gauge::onFull)
        .Callback<void(engine::GameObject*, int)>({"go", "index"})
        .Property("onStep", &Gauge::onStep)
        .Callback<void(engine::GameObject*, int)>({"go", "step"})
        .Method(
            "Watch", [](Gauge& g, const std::string&, std::shared_ptr<LuaFunction> f) { g.onFull = std::move(f); },
            V{"name", "func"})
        .Callback<bool(float)>({"progress"})
        .Property("level", &Gauge::level);
}

// The block of the stubs that annotates one member: from the line after the previous member's
// "end" up to and including "function <name>...".
std::string MemberBlock(const std::string& stubs, const std::string& function) {
    size_t at = stubs.find("\nfunction " + function + "(");
    if (at == std::string::npos) return "";
    size_t start = stubs.rfind("\n\n", at);
    size_t end = stubs.find('\n', at + 1);
    return stubs.substr(start, end - start);
}

// The annotations of one class, from its "---@class" line to the line that makes its table.
std::string ClassBlock(const std::string& stubs, const std::string& cls) {
    size_t start = stubs.find("---@class " + cls + "\n");
    if (start == std::string::npos) start = stubs.find("---@class " + cls + " :");
    if (start == std::string::npos) return "";
    size_t end = stubs.find("\n" + cls + " = {}", start);
    return stubs.substr(start, end + 1 - start);
}

class ApiWriterTest : public LuaTest {
protected:
    void SetUp() override {
        lumen::test::AddModules({&engine::RENDER_MODULE, &engine::UI_MODULE});
        engine::TypeRegistry::Register<Gauge>("Gauge");
        engine::lua::LuaBindings::Add("ApiWriterTest", &BindApiClasses);
        LuaTest::SetUp();
        stubs = engine::lua::LuaApiWriter(mState->binder()).Stubs();
    }
    void TearDown() override {
        LuaTest::TearDown();
        engine::lua::LuaBindings::Remove("ApiWriterTest");
    }
    std::string stubs;
};

TEST_F(ApiWriterTest, ComponentLookupsAnswerTheClassEachTypeNameSelects) {
    std::string get = MemberBlock(stubs, "Engine.GameObject:GetComponent");
    ASSERT_FALSE(get.empty());
    // The plain form stays for a name held in a variable or a class table.
    EXPECT_NE(get.find("---@param type string|table\n---@return Engine.Component\n"), std::string::npos) << get;
    for (const char* line : {
             "---@overload fun(self: Engine.GameObject, type: \"Text\"): Engine.UI.Text\n",
             "---@overload fun(self: Engine.GameObject, type: \"Engine.UI.Text\"): Engine.UI.Text\n",
             "---@overload fun(self: Engine.GameObject, type: \"Transform\"): Engine.Transform\n",
             "---@overload fun(self: Engine.GameObject, type: \"Gauge\"): Test.Gauge\n",
             "---@overload fun(self: Engine.GameObject, type: \"Test.Gauge\"): Test.Gauge\n",
         })
        EXPECT_NE(get.find(line), std::string::npos) << line << get;
    // Only components: neither value types nor assets are looked up on an object.
    EXPECT_EQ(get.find("\"Vector3\""), std::string::npos);
    EXPECT_EQ(get.find("\"Texture2D\""), std::string::npos);
    EXPECT_EQ(get.find("\"GameObject\""), std::string::npos);

    // The same on a component, for lists and with the extra parameter.
    EXPECT_NE(MemberBlock(stubs, "Engine.Component:GetComponent")
                  .find("---@overload fun(self: Engine.Component, type: \"Text\"): Engine.UI.Text\n"),
              std::string::npos);
    EXPECT_NE(MemberBlock(stubs, "Engine.GameObject:GetComponentsInChildren")
                  .find("---@overload fun(self: Engine.GameObject, type: \"Image\", includeInactive: boolean?): "
                        "Engine.UI.Image[]\n"),
              std::string::npos);

    // AddComponent offers only what it can make: not the transform.
    std::string add = MemberBlock(stubs, "Engine.GameObject:AddComponent");
    EXPECT_NE(add.find("---@overload fun(self: Engine.GameObject, type: \"Text\"): Engine.UI.Text\n"), std::string::npos)
        << add;
    EXPECT_EQ(add.find("\"Transform\""), std::string::npos) << add;
}

TEST_F(ApiWriterTest, ValueTypesListTheirFieldsAndOperators) {
    std::string v3 = ClassBlock(stubs, "Engine.Vector3");
    for (const char* line :
         {"---@field x number ", "---@field y number ", "---@field z number ",
          "---@operator add(Engine.Vector3): Engine.Vector3\n", "---@operator sub(Engine.Vector3): Engine.Vector3\n",
          "---@operator mul(number): Engine.Vector3\n", "---@operator div(number): Engine.Vector3\n",
          "---@operator unm: Engine.Vector3\n"})
        EXPECT_NE(v3.find(line), std::string::npos) << line << v3;
    // v * 2 and 2 * v are one operator to the editor; equality and text are no operators there.
    EXPECT_EQ(v3.find("mul(number)"), v3.rfind("mul(number)"));
    EXPECT_EQ(v3.find("__eq"), std::string::npos);

    std::string q = ClassBlock(stubs, "Engine.Quaternion");
    EXPECT_NE(q.find("---@operator mul(Engine.Quaternion): Engine.Quaternion\n"), std::string::npos) << q;
    EXPECT_NE(q.find("---@operator mul(Engine.Vector3): Engine.Vector3\n"), std::string::npos) << q;
    EXPECT_NE(ClassBlock(stubs, "Engine.Color").find("---@field a number "), std::string::npos);
    EXPECT_NE(ClassBlock(stubs, "Engine.Rect").find("---@field height number "), std::string::npos);
}

TEST_F(ApiWriterTest, CallbacksCarryTheirParameters) {
    std::string gauge = ClassBlock(stubs, "Test.Gauge");
    EXPECT_NE(gauge.find("---@field onFull fun(go: Engine.GameObject, index: integer)\n"), std::string::npos) << gauge;
    EXPECT_NE(gauge.find("---@field onStep fun(go: Engine.GameObject, step: integer)\n"), std::string::npos) << gauge;
    EXPECT_NE(MemberBlock(stubs, "Test.Gauge:Watch").find("---@param func fun(progress: number): boolean\n"),
              std::string::npos)
        << MemberBlock(stubs, "Test.Gauge:Watch");
    // A callback without names still says its types.
    engine::lua::LuaApiWriter writer(mState->binder());
    EXPECT_EQ(writer.TypeText(engine::lua::LuaStack<std::function<void(int, std::string)>>::Desc()),
              "fun(a1: integer, a2: string)");
}

TEST_F(ApiWriterTest, ACallbackAnnotationOnAMemberThatTakesNoFunctionIsRefused) {
    engine::lua::LuaState state;
    EXPECT_THROW(state.binder().Class<Gauge>("Test.Gauge").Property("level", &Gauge::level).Callback<void()>(),
                 std::logic_error);
    EXPECT_THROW(state.binder().Class<Gauge>("Test.Gauge").Callback<void()>(), std::logic_error);
}

// Descriptions are kept as the binding lines give them and built when first asked: each Doc lands
// on the member bound just before it (also when a second description continues the class and its
// member list grows), and a form copied before anything described it lists what the original does.
TEST_F(ApiWriterTest, DocsLandOnTheMemberBoundBeforeAndFormsAreDescribedOnDemand) {
    engine::lua::LuaState state;
    LuaBinder& b = state.binder();
    b.Class<Gauge>("Test.Gauge").Doc("A gauge.").Property("level", &Gauge::level).Doc("How full it is.");
    b.Class<Gauge>("Test.Gauge")
        .Method(
            "Fill",
            [](Gauge& g, int by, const std::string&) {
                g.level += by;
                return g.level > 9;
            },
            engine::lua::LuaParamNames{"by", "why"})
        .Doc("Fills it.")
        .Method("Empty", [](Gauge& g) { g.level = 0; })
        .Method("Shake", [](Gauge&) {})
        .Doc("Shakes it.")
        .Property("onStep", &Gauge::onStep)
        .Callback<void(engine::GameObject*, int)>({"go", "step"})
        .Doc("Runs at each step.");

    const engine::lua::LuaClassInfo* info = b.Find(typeid(Gauge));
    ASSERT_NE(info, nullptr);
    const engine::lua::LuaCallable copy = info->Find("Fill")->overloads.front();
    const engine::lua::LuaCallable& fill = info->Find("Fill")->overloads.front();
    ASSERT_EQ(copy.params.size(), 2u);
    ASSERT_EQ(fill.params.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(copy.params[i].kind, fill.params[i].kind);
    EXPECT_EQ(copy.Result().kind, engine::lua::LuaTypeDesc::Kind::Boolean);

    std::string out = engine::lua::LuaApiWriter(b).Stubs();
    EXPECT_NE(out.find("--- A gauge.\n---@class Test.Gauge"), std::string::npos);
    std::string cls = ClassBlock(out, "Test.Gauge");
    EXPECT_NE(cls.find("---@field level integer How full it is.\n"), std::string::npos) << cls;
    EXPECT_NE(cls.find(", step: integer) Runs at each step.\n"), std::string::npos) << cls;
    EXPECT_EQ(MemberBlock(out, "Test.Gauge:Fill"),
              "\n\n--- Fills it.\n---@param by integer\n---@param why string\n---@return boolean\n"
              "function Test.Gauge:Fill(by, why) end");
    EXPECT_EQ(MemberBlock(out, "Test.Gauge:Empty"), "\n\nfunction Test.Gauge:Empty() end");
    EXPECT_NE(MemberBlock(out, "Test.Gauge:Shake").find("--- Shakes it.\n"), std::string::npos);
}

}  // namespace
}  // namespace luatest
