// A component described once: the same descriptor gives the template reader its fields and the
// script class its properties (names, documentation, read-only or hidden as its faces say), and a
// module's descriptor registers both.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LuaFixture.h"
#include "engine/core/Module.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaModule.h"

namespace {

// Drives one Describe function per component through both of its readers. SetUp adds BEACON_MODULE
// before the fixture makes the script state, so the descriptors reach TypeRegistry, which the
// template tests query, and the binder's classes, which the script tests query. Beacon covers
// plain fields, references, lists and a setter-backed property, while Lamp adds pointer accessors,
// an optional value and a base that only scripts see. Write counters on the components tell a call
// through a setter from any other way of storing the value.
class Beacon : public engine::Behaviour {
public:
    // The parameter is auto so that one body can be run with different reader types. The order of
    // the calls is the order of TypeInfo::fields, and the tests index by it: relays is fields[2]
    // and label is fields[6].
    static void Describe(auto& t) {
        t.Doc("A light that blinks at a rate.").Base(engine::As<engine::Behaviour>);
        t.Field("rate", &Beacon::rate, "Blinks per second.")
            .Field("target", &Beacon::target, "The transform it points at.")
            .Field("relays", &Beacon::relays, "The beacons it passes its blink to.")
            .Field("offset", &Beacon::offset, "Where the light sits, in local units.")
            .Field("serial", &Beacon::serial, "Set once by the template.", engine::Face::ReadOnly)
            .Field("seed", &Beacon::seed, "Only templates set it.", engine::Face::TemplateOnly)
            .Property("label", &Beacon::label, &Beacon::SetLabel, "Shown beside the light; set through SetLabel.");
    }

    // The script test relies on this default: a new Beacon reads 2, and so does a new Lamp through
    // its script base.
    float rate = 2;
    engine::Ref<engine::Transform> target;
    std::vector<engine::Ref<Beacon>> relays;
    // Also a default that scripts check, as x 1 and y 2 on a component nobody has written to.
    engine::Vector2 offset{1, 2};
    int serial = 0;
    int seed = 7;
    // Counts calls of SetLabel. It is left out of Describe, so neither templates nor scripts see
    // it.
    int labelWrites = 0;

    const std::string& label() const { return mLabel; }
    void SetLabel(const std::string& text) {
        mLabel = text;
        ++labelWrites;
    }
    void Blink() {}

private:
    std::string mLabel;
};

// An asset, and one that carries it: a coin field given a purse takes the purse's coin.
class Coin : public engine::Object {};
// Not a Coin itself but the owner of one by value, so a reference to its coin is good only while
// the purse lives.
class Purse : public engine::Object {
public:
    Coin coin;
};

// Scripts know it as a beacon; templates set its own fields only, one of them through object
// pointer accessors.
class Lamp : public Beacon {
public:
    // ScriptBase, unlike Beacon's use of Base, affects scripts alone: the template fields of a
    // Lamp are the four named here, yet a script can still read rate from a Lamp.
    static void Describe(auto& t) {
        t.Doc("A beacon placed by its own fields.").ScriptBase(engine::As<Beacon>);
        // The accessors trade in raw Transform pointers, and the registry still lists the type as
        // "reference to Transform", so a template gives it as a path like any Ref field.
        t.Property("anchor", &Lamp::anchor, &Lamp::SetAnchor, "The transform it hangs from.")
            .Field("note", &Lamp::note, "Nothing until given.")
            .Field("coin", &Lamp::coin, "Paid in.", engine::Face::TemplateOnly)
            .Field("coins", &Lamp::coins, "Paid in, several.", engine::Face::TemplateOnly);
    }
    // Gives null until an anchor is set, which a script reads as nil.
    engine::Transform* anchor() const { return mAnchor.Get(); }
    void SetAnchor(engine::Transform* t) {
        mAnchor = t;
        ++anchorWrites;
    }
    // Empty is a state of its own, apart from an empty string: null in a template and nil in a
    // script.
    std::optional<std::string> note;
    engine::Ref<Coin> coin;
    std::vector<engine::Ref<Coin>> coins;
    // Lets a test show that the template called SetAnchor exactly once, with no earlier call for
    // an unresolved path.
    int anchorWrites = 0;

private:
    engine::Ref<engine::Transform> mAnchor;
};

// Adds what the descriptor does not carry. The full name must match the script table and component
// name given in BEACON_MODULE, or Blink would not land on the same class.
void BindBeaconMembers(engine::lua::LuaBinder& b) {
    b.Class<Beacon>("Test.Beacon").Method("Blink", &Beacon::Blink).Doc("Blinks once.");
}

// The name is the key that TearDown removes the bindings by, so the two strings must stay equal.
const engine::Module BEACON_MODULE{
    "tests/beacon", [](engine::lua::LuaModule& m) {
        m.Script("Test").Component<Beacon>("Beacon").Component<Lamp>("Lamp").Bind(&BindBeaconMembers);
    }};

class DescriptorTest : public luatest::LuaTest {
protected:
    // The module has to be added first: the base SetUp ends in MakeState, whose BindAll binds what
    // is listed at that moment.
    void SetUp() override {
        engine::AddModule(BEACON_MODULE);
        LuaTest::SetUp();
    }
    // The reverse of SetUp: the state goes first, then the bindings leave the shared list, so
    // states made by later tests do not get the Test classes.
    void TearDown() override {
        LuaTest::TearDown();
        engine::lua::LuaBindings::Remove("tests/beacon");
    }
};

TEST_F(DescriptorTest, TemplatesReadEveryFieldWithItsLineOfMeaning) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find("Beacon");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->doc, "A light that blinks at a rate.");
    std::vector<std::string> names;
    for (const auto& f : info->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"rate", "target", "relays", "offset", "serial", "seed", "label"}));
    EXPECT_STREQ(info->fields[6].doc, "Shown beside the light; set through SetLabel.");
    EXPECT_EQ(info->fields[2].type, "list of reference to Beacon");

    // Both references use the path "Aim", and the type of the field decides what it yields: the
    // child's Transform for target, its Beacon for relays. The values differ from the defaults
    // (rate 5 against 2, seed 9 against 7), so a field that was skipped would show.
    nlohmann::json tree = {{"name", "Root"},
                           {"components",
                            {{{"type", "Beacon"},
                              {"fields",
                               {{"rate", 5},
                                {"target", {{"ref", "Aim"}}},
                                {"relays", {{{"ref", "Aim"}}}},
                                {"serial", 12},
                                {"seed", 9},
                                {"label", "north"}}}}}},
                           {"children", {{{"name", "Aim"}, {"components", {{{"type", "Beacon"}}}}}}}};
    engine::GameObject* root = engine::Template::BuildTree(tree, nullptr, "test");
    auto* beacon = root->GetComponent<Beacon>();
    ASSERT_NE(beacon, nullptr);
    engine::GameObject* aim = root->transform()->Find("Aim")->gameObject();
    EXPECT_EQ(beacon->rate, 5);
    EXPECT_EQ(beacon->target.Get(), aim->transform());
    ASSERT_EQ(beacon->relays.size(), 1u);
    EXPECT_EQ(beacon->relays[0].Get(), aim->GetComponent<Beacon>());
    EXPECT_EQ(beacon->serial, 12);
    EXPECT_EQ(beacon->seed, 9);
    EXPECT_EQ(beacon->label(), "north");
    EXPECT_EQ(beacon->labelWrites, 1);  // through its setter
    // The tree is destroyed here, while the fixture's runtime is still alive.
    engine::DestroyImmediate(root);
}

TEST_F(DescriptorTest, ScriptsSeeTheFieldsAsPropertiesWithTheSameDocumentation) {
    const engine::lua::LuaClassInfo* cls = mState->binder().FindByName("Test.Beacon");
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->doc, "A light that blinks at a rate.");
    ASSERT_NE(cls->base, nullptr);
    EXPECT_EQ(cls->base->fullName, "Engine.Behaviour");
    const engine::TypeInfo* info = engine::TypeRegistry::Find("Beacon");
    // Walks the template's fields and looks up each one by name in the script class, so a field
    // added to Describe is checked here without a change to the loop.
    for (const auto& f : info->fields) {
        const engine::lua::LuaMember* m = cls->Find(f.name);
        if (f.name == "seed") {
            EXPECT_EQ(m, nullptr) << "a template-only field reached scripts";
            // The null member is the expected result for seed, so the checks below, which read
            // through it, are skipped.
            continue;
        }
        ASSERT_NE(m, nullptr) << f.name;
        EXPECT_EQ(m->kind, engine::lua::LuaMember::Kind::Property) << f.name;
        EXPECT_STREQ(m->doc, f.doc) << f.name;
        // Compares two booleans, so it holds both ways: serial must have no setter, and every
        // other property must have one.
        EXPECT_EQ(m->setter == nullptr, f.name == "serial") << f.name;
    }
    // The script-only member is beside them.
    ASSERT_NE(cls->Find("Blink"), nullptr);
    EXPECT_STREQ(cls->Find("Blink")->doc, "Blinks once.");
}

TEST_F(DescriptorTest, ReferencesListsAndValuesCrossBothWays) {
    // Each failed assert raises a script error, which Run turns into a test failure with its text.
    // Near the end, relays is {other, b}: destroying other's object makes entry 1 read as nil,
    // just as target does.
    EXPECT_TRUE(Run(R"lua(
        local go = Engine.GameObject.New("B")
        local b = go:AddComponent(Test.Beacon)
        local other = Engine.GameObject.New("C"):AddComponent(Test.Beacon)
        assert(b.rate == 2 and b.target == nil and #b.relays == 0)
        assert(b.offset.x == 1 and b.offset.y == 2)
        b.rate = 4
        b.target = other.transform
        assert(b.target == other.transform)
        b.relays = {other, b}
        assert(#b.relays == 2 and b.relays[1] == other and b.relays[2] == b)
        b.offset = Engine.Vector2.New(3, 4)
        assert(b.offset.x == 3 and b.offset.y == 4)
        b.label = "east"
        assert(b.label == "east")
        assert(not pcall(function() b.serial = 1 end), "a read-only field took a write")
        assert(not pcall(function() return b.seed end), "a template-only field is readable")
        assert(not pcall(function() b.target = 5 end), "a number passed as a transform")
        b.target = nil
        assert(b.target == nil)
        b.target = other.transform
        Engine.Object.DestroyImmediate(other.gameObject)
        assert(b.target == nil, "a destroyed reference reads as nil")
        assert(b.relays[1] == nil)
    )lua"));
}

TEST_F(DescriptorTest, AModuleAddedAgainChangesNothing) {
    // SetUp has already added the module once, so this is the second time.
    engine::AddModule(BEACON_MODULE);
    size_t fields = engine::TypeRegistry::Find("Beacon")->fields.size();
    // Closes the old state before the new one is built; assigning over it would leave both alive
    // for a moment.
    mState.reset();
    MakeState();
    const engine::lua::LuaClassInfo* cls = mState->binder().FindByName("Test.Beacon");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find("Beacon")->fields.size(), fields);
    size_t rates = 0;
    // The comparison counts as 0 or 1, so the sum is the number of members named rate.
    for (const auto& m : cls->members) rates += m.name == "rate";
    EXPECT_EQ(rates, 1u);
}

TEST_F(DescriptorTest, PointerAccessorsOptionalValuesAndAScriptOnlyBase) {
    const engine::TypeInfo* info = engine::TypeRegistry::Find("Lamp");
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names, types;
    for (const auto& f : info->fields) {
        names.push_back(f.name);
        types.push_back(f.type);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"anchor", "note", "coin", "coins"})) << "the beacon's fields came along";
    EXPECT_EQ(types[0], "reference to Transform");
    EXPECT_EQ(types[1], "string or null");

    // The test owns the purse and the loose coin, and both outlive the lamps that refer to them.
    auto purse = std::make_unique<Purse>();
    // Called with whatever object a Coin reference is offered: a purse is swapped for its coin,
    // and anything else comes back unchanged. The lambda captures nothing, so it holds no pointer
    // into this test.
    engine::RefViews::Register(typeid(Coin), [](engine::Object* o) -> engine::Object* {
        auto* p = dynamic_cast<Purse*>(o);
        return p ? &p->coin : o;
    });
    auto coin = std::make_unique<Coin>();
    // Names a live object by the index and generation of its instance ID, where a path could not
    // reach it because it is outside the tree.
    auto id = [](const engine::Object& o) {
        return nlohmann::json{{"object", {o.GetInstanceID().index, o.GetInstanceID().generation}}};
    };
    // Every tree gets a child named Hook, so the path in anchor has something to resolve to.
    auto build = [&](nlohmann::json fields) {
        nlohmann::json tree = {
            {"name", "Root"}, {"components", {{{"type", "Lamp"}, {"fields", fields}}}}, {"children", {{{"name", "Hook"}}}}};
        return engine::Template::BuildTree(tree, nullptr, "test");
    };
    engine::GameObject* root =
        build({{"anchor", {{"ref", "Hook"}}}, {"note", nullptr}, {"coin", id(*purse)}, {"coins", {id(*coin), id(*purse)}}});
    auto* lamp = root->GetComponent<Lamp>();
    EXPECT_EQ(lamp->anchor(), root->transform()->Find("Hook"));
    EXPECT_EQ(lamp->anchorWrites, 1) << "through its setter, once the path resolved";
    EXPECT_FALSE(lamp->note.has_value());
    EXPECT_EQ(lamp->coin.Get(), &purse->coin) << "the registered view gave the purse's coin";
    ASSERT_EQ(lamp->coins.size(), 2u);
    EXPECT_EQ(lamp->coins[0].Get(), coin.get());
    EXPECT_EQ(lamp->coins[1].Get(), &purse->coin);
    // A copy keeps both; a missing value stays missing and a given one is kept.
    nlohmann::json captured = engine::Template::Capture(root);
    for (const auto& c : captured["components"])
        if (c["type"] == "Lamp") {
            EXPECT_TRUE(c["fields"]["note"].is_null());
        }
    engine::GameObject* copy = engine::Instantiate(root);
    // The copy must point at its own Hook, not at the original's: a reference inside the tree
    // follows the copy.
    EXPECT_EQ(copy->GetComponent<Lamp>()->anchor(), copy->transform()->Find("Hook"));
    engine::DestroyImmediate(copy);
    engine::DestroyImmediate(root);
    root = build({{"note", "lit"}});
    // Compares optional with optional, so an empty note fails as well as a wrong text.
    EXPECT_EQ(root->GetComponent<Lamp>()->note, std::optional<std::string>("lit"));
    engine::DestroyImmediate(root);

    const engine::lua::LuaClassInfo* cls = mState->binder().FindByName("Test.Lamp");
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->base, nullptr);
    EXPECT_EQ(cls->base->fullName, "Test.Beacon");
    // The same field is in the template list above; its TemplateOnly face keeps it out of the
    // script class.
    EXPECT_EQ(cls->Find("coin"), nullptr);
    EXPECT_TRUE(Run(R"lua(
        local l = Engine.GameObject.New("L"):AddComponent(Test.Lamp)
        assert(l.rate == 2, "the base's properties")
        assert(l.anchor == nil and l.note == nil)
        local hook = Engine.GameObject.New("H").transform
        l.anchor = hook
        l.note = "on"
        assert(l.anchor == hook and l.note == "on")
        l.note = nil
        assert(l.note == nil)
        assert(not pcall(function() l.anchor = 3 end))
    )lua"));
}

}  // namespace
