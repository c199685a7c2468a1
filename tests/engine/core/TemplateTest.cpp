// Templates: building object trees from JSON through the type registry, references by path,
// Awake after the whole tree exists, Instantiate of live objects, and bad templates.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace coretest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Template;
using engine::Vector3;

// Tests the way from JSON to live objects and from live objects to copies. The fixture registers
// Probe and Partner and parses one sample panel; the tests build it, copy it, or feed in edited
// and broken trees. Probe notes in Awake what its references showed at that moment, and Partner
// supplies a number that is right only if its own fields were already filled. After a failed build
// the live object count, the roots and the log must all be as they were before.
class Partner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<Partner>& t) { t.Field("power", &Partner::power); }
    int power = 0;
};

// Every kind of field, and what Awake could see of its references.
class Probe : public engine::Behaviour {
public:
    // Ties each JSON key to a member. The saw... members are not listed, so in a copied object
    // they can only come from that object's own Awake.
    static void Describe(engine::TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("target", &Probe::target)
            .Field("partner", &Probe::partner);
    }
    int count = 0;
    float speed = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    Ref<GameObject> target;
    // A reference to a component is still written as a path to an object; the component of the
    // wanted type is then looked up on that object.
    Ref<Partner> partner;

    // Shared by all probes, so it counts every Awake in the test whichever object it ran on.
    static inline int awakes = 0;
    std::string sawTarget = "<none>";
    // Tells three cases apart: -1 means no partner was seen, 0 a partner whose fields were not yet
    // filled, and 9 the finished one from the panel.
    int sawPower = -1;
    void Awake() override {
        ++awakes;
        // The suffix would give away a probe that woke while its target was still inactive.
        if (target) sawTarget = target->name() + (target->activeInHierarchy() ? "" : " (inactive)");
        if (partner) sawPower = partner->power;
    }
};

// Can be added in code, but the registry has no name for it, so copying an object cannot recreate
// it.
class Unregistered : public engine::Behaviour {};

// Paths in "ref" start at the template root, and "#0" picks a child by its index. The root's probe
// points at objects further down that do not exist yet when the root is made, so references can be
// resolved only after the whole tree is built.
constexpr const char* PANEL = R"({
  "name": "Panel",
  "components": [
    {"type": "Transform", "fields": {"localPosition": [1, 2, 3], "localScale": [2, 2, 2]}},
    {"type": "Probe", "fields": {"count": 7, "speed": 2.5, "label": "héllo \"quoted\"", "offset": [4, 5, 6],
                                 "tint": "#FF8000", "target": {"ref": "Body/Arm"}, "partner": {"ref": "Body"}}}
  ],
  "children": [
    {"name": "Body", "components": [{"type": "Partner", "fields": {"power": 9}}],
     "children": [
       {"name": "Arm"},
       {"name": "Hidden", "active": false,
        "components": [{"type": "Probe", "fields": {"tint": [0, 0.5, 1, 0.25], "target": {"ref": ""},
                                                    "partner": {"ref": "#0"}}}]}
     ]}
  ]
})";

class TemplateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Register<Probe>("Probe");
        engine::TypeRegistry::Register<Partner>("Partner");
        // The counter is static and would otherwise carry over from the test before.
        Probe::awakes = 0;
    }
    // Made together with the fixture, before SetUp registers the types, so the constructor must
    // not need them; type names matter only when building. The last argument is the source name
    // for error messages.
    Template panel{"Panel", nlohmann::json::parse(PANEL), "Resources/Panel.json"};
};

TEST_F(TemplateTest, BuildsTheTreeWithEveryFieldKindAndResolvesPaths) {
    GameObject* root = panel.Build();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Panel");
    EXPECT_TRUE(root->activeSelf());
    // Only the root is listed; Body and the objects below it are reached through their parents.
    EXPECT_EQ(runtime().roots(), (std::vector<GameObject*>{root}));
    EXPECT_TRUE(engine::NearlyEqual(root->transform()->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(engine::NearlyEqual(root->transform()->localScale(), {2, 2, 2}));

    auto* probe = root->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->TypeName(), "Probe");
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "héllo \"quoted\"");
    EXPECT_TRUE(engine::NearlyEqual(probe->offset, {4, 5, 6}));
    // The middle byte 0x80 is 128, hence 128 / 255, and six digits without an alpha part mean
    // fully opaque.
    EXPECT_EQ(probe->tint, Color(1, 128 / 255.0f, 0, 1));
    GameObject* body = root->transform()->Find("Body")->gameObject();
    GameObject* arm = root->transform()->Find("Body/Arm")->gameObject();
    GameObject* hidden = root->transform()->Find("Body/Hidden")->gameObject();
    EXPECT_EQ(probe->target.Get(), arm);
    EXPECT_EQ(probe->partner.Get(), body->GetComponent<Partner>());
    EXPECT_EQ(body->GetComponent<Partner>()->power, 9);

    // Awake ran once the whole tree and its references existed; the inactive child's did not.
    EXPECT_EQ(probe->sawTarget, "Arm");
    EXPECT_EQ(probe->sawPower, 9);
    // The panel holds two probes, but the one on the inactive Hidden has not run.
    EXPECT_EQ(Probe::awakes, 1);
    EXPECT_FALSE(hidden->activeSelf());
    auto* hiddenProbe = hidden->GetComponent<Probe>();
    EXPECT_EQ(hiddenProbe->tint, Color(0, 0.5f, 1, 0.25f));
    EXPECT_EQ(hiddenProbe->target.Get(), root) << "\"\" names the template root";
    EXPECT_EQ(hiddenProbe->partner.Get(), body->GetComponent<Partner>()) << "\"#0\" names the first child";
    // The first activation runs the Awake that was held back, taking the count from 1 to 2, with
    // the references already in place.
    hidden->SetActive(true);
    EXPECT_EQ(Probe::awakes, 2);
    EXPECT_EQ(hiddenProbe->sawTarget, "Panel");

    // Under a parent, renamed.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* second = panel.Build(holder->transform(), "Second");
    EXPECT_EQ(second->name(), "Second");
    EXPECT_EQ(second->transform()->parent(), holder->transform());
    // The first panel is still alive with the same names, so this shows that paths are resolved
    // inside the tree being built.
    EXPECT_EQ(second->GetComponent<Probe>()->target.Get(), second->transform()->Find("Body/Arm")->gameObject());
    // Instantiate adds "(Clone)" to the name, while Build keeps the template's own.
    EXPECT_EQ(engine::Instantiate(&panel)->name(), "Panel(Clone)");
}

TEST_F(TemplateTest, AnInactiveRootStaysAsleep) {
    // Parsed afresh so that the change to "active" stays out of the fixture's panel.
    auto tree = nlohmann::json::parse(PANEL);
    tree["active"] = false;
    GameObject* root = Template::BuildTree(tree, nullptr, "inline");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(Probe::awakes, 0);
    root->SetActive(true);
    // One and not two: waking the root does not wake Hidden, which is switched off by its own
    // flag.
    EXPECT_EQ(Probe::awakes, 1);
    EXPECT_EQ(root->GetComponent<Probe>()->sawTarget, "Arm");
}

TEST_F(TemplateTest, InstantiateCopiesALiveObjectAndRemapsInnerReferences) {
    GameObject* original = panel.Build();
    GameObject* outsider = GameObject::Create("Outsider");
    auto* probe = original->GetComponent<Probe>();
    probe->count = 99;  // live values are copied, not the template's
    probe->label = "changed";
    original->transform()->SetLocalPosition({7, 8, 9});
    GameObject* hidden = original->transform()->Find("Body/Hidden")->gameObject();
    hidden->GetComponent<Probe>()->target = outsider;  // a reference out of the subtree
    // Stands for a component the copy has to skip; the warning and the missing component are
    // checked below.
    original->transform()->Find("Body/Arm")->gameObject()->AddComponent<Unregistered>();
    // The build has already counted one, so the copy is measured by the difference.
    int awakesBefore = Probe::awakes;

    GameObject* copy = engine::Instantiate(original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Panel(Clone)");
    EXPECT_TRUE(engine::NearlyEqual(copy->transform()->localPosition(), {7, 8, 9}));
    auto* copyProbe = copy->GetComponent<Probe>();
    ASSERT_NE(copyProbe, probe);
    EXPECT_EQ(copyProbe->count, 99);
    EXPECT_EQ(copyProbe->label, "changed");
    EXPECT_EQ(copyProbe->tint, probe->tint);

    GameObject* copyBody = copy->transform()->Find("Body")->gameObject();
    GameObject* copyArm = copy->transform()->Find("Body/Arm")->gameObject();
    GameObject* copyHidden = copy->transform()->Find("Body/Hidden")->gameObject();
    // Both arms have the same name, so sawTarget cannot tell them apart; only comparing pointers
    // shows that the reference leads into the copy.
    EXPECT_EQ(copyProbe->target.Get(), copyArm) << "remapped to the copy";
    EXPECT_EQ(copyProbe->partner.Get(), copyBody->GetComponent<Partner>());
    EXPECT_EQ(copyProbe->sawTarget, "Arm");
    EXPECT_EQ(Probe::awakes, awakesBefore + 1) << "the copy woke once, the inactive child not";
    EXPECT_FALSE(copyHidden->activeSelf());
    EXPECT_EQ(copyHidden->GetComponent<Probe>()->target.Get(), outsider) << "a reference out of the subtree is kept";
    EXPECT_EQ(copyHidden->GetComponent<Probe>()->partner.Get(), copyBody->GetComponent<Partner>());
    // An unregistered component is left out with a warning, and the rest of the object is copied
    // all the same.
    EXPECT_EQ(copyArm->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(LoggedWarning("has no registered type and is not copied"));

    // The original is untouched and separate.
    EXPECT_EQ(probe->target.Get(), original->transform()->Find("Body/Arm")->gameObject());
    copyProbe->count = 1;
    EXPECT_EQ(probe->count, 99);
    // The copy is a new root at the end, not a child of the original or placed beside it.
    EXPECT_EQ(runtime().roots(), (std::vector<GameObject*>{original, outsider, copy}));

    // Into a parent, keeping the world placement when asked.
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetLocalPosition({100, 0, 0});
    // With true the world position stays (7, 8, 9), so under a parent at x = 100 the local x has
    // to become -93.
    GameObject* placed = engine::Instantiate(original, holder->transform(), true);
    EXPECT_EQ(placed->transform()->parent(), holder->transform());
    EXPECT_TRUE(engine::NearlyEqual(placed->transform()->position(), {7, 8, 9}));
    // With false the local position is kept instead, which puts the object at x = 107 in the
    // world.
    GameObject* local = engine::Instantiate(original, holder->transform(), false);
    EXPECT_TRUE(engine::NearlyEqual(local->transform()->localPosition(), {7, 8, 9}));
}

TEST_F(TemplateTest, ABadTemplateThrowsNamingItsSourceAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;  // part of the error text
    };
    // The bad inputs get past the simplest checks: "#12345G" and "#-12345" have the right length
    // for a colour, 3000000000 is whole but above the int limit of 2147483647, and 1e300 is a
    // valid double too large for a float. In the nested cases good objects come before the bad
    // one, so there is something to clean up. The text "(X/A/B)" is the path of names down to the
    // failing object.
    const Case cases[] = {
        {"unknown type", R"({"name": "X", "components": [{"type": "Nope"}]})", "unknown component type \"Nope\""},
        {"unknown type deep down",
         R"({"name": "X", "components": [{"type": "Probe"}],
             "children": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         "(X/A/B): unknown component type \"Nope\""},
        {"text for an int", R"({"components": [{"type": "Probe", "fields": {"count": "seven"}}]})",
         "Probe.count: expected a number"},
        {"short vector", R"({"components": [{"type": "Probe", "fields": {"offset": [1, 2]}}]})",
         "Probe.offset: expected [x, y, z]"},
        {"colour name", R"({"components": [{"type": "Probe", "fields": {"tint": "red"}}]})", "Probe.tint"},
        {"bad hex digit", R"({"components": [{"type": "Probe", "fields": {"tint": "#12345G"}}]})", "Probe.tint"},
        {"signed hex", R"({"components": [{"type": "Probe", "fields": {"tint": "#-12345"}}]})", "Probe.tint"},
        {"fraction for an int", R"({"components": [{"type": "Probe", "fields": {"count": 2.5}}]})",
         "Probe.count: expected an integer"},
        {"int out of range", R"({"components": [{"type": "Probe", "fields": {"count": 3000000000}}]})",
         "Probe.count: expected an integer in range"},
        {"huge int", R"({"components": [{"type": "Probe", "fields": {"count": -1e20}}]})",
         "Probe.count: expected an integer in range"},
        {"float out of range", R"({"components": [{"type": "Probe", "fields": {"speed": 1e300}}]})",
         "Probe.speed: expected a number in range"},
        {"reference of the wrong shape", R"({"components": [{"type": "Probe", "fields": {"target": 5}}]})",
         "Probe.target: expected a reference"},
        {"dangling path",
         R"({"components": [{"type": "Probe", "fields": {"target": {"ref": "Body/Nope"}}}],
             "children": [{"name": "Body"}]})",
         "reference \"Body/Nope\" names no object"},
        {"path to an object without the component",
         R"({"components": [{"type": "Probe", "fields": {"partner": {"ref": "Body"}}}],
             "children": [{"name": "Body"}]})",
         "reference \"Body\" names no object of the wanted kind"},
        {"components not a list", R"({"name": "X", "components": {"type": "Probe"}})", "\"components\" must be a list"},
        {"component not an object", R"({"name": "X", "components": [5]})", "component"},
        {"type not a text", R"({"name": "X", "components": [{"type": 5}]})", "type"},
        {"child not an object", R"({"name": "X", "children": [{"name": "A"}, 7]})", "must be a JSON object"},
        {"active not a flag on a child", R"({"name": "X", "children": [{"name": "A", "active": "yes"}]})", "active"},
        {"active not a flag on the root", R"({"name": "X", "active": 1, "children": [{"name": "A"}]})", "active"},
        {"name not a text", R"({"name": 12})", "name"},
    };
    // Used as the parent for each build, so a tree left half made would show up in its child
    // count.
    GameObject* bystander = GameObject::Create("Bystander");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken after the bystander exists and anew for each case, so any difference comes from
        // this build.
        size_t live = engine::Object::LiveCount();
        mLog.Clear();
        try {
            Template::BuildTree(nlohmann::json::parse(c.json), bystander->transform(), "Resources/bad.json");
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            std::string text = e.what();
            // Searching backwards from position 0 can match only at the start, so the text must
            // begin with the source name.
            EXPECT_EQ(text.rfind("Resources/bad.json", 0), 0u) << text;
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        } catch (const std::exception& e) {
            // The JSON library's exceptions derive from std::exception and not from runtime_error,
            // so one that leaked out of the build without the source name would end up here.
            ADD_FAILURE() << "not a runtime_error: " << e.what();
        }
        EXPECT_EQ(engine::Object::LiveCount(), live) << "objects left behind";
        EXPECT_EQ(bystander->transform()->childCount(), 0);
        EXPECT_EQ(runtime().roots().size(), 1u);
        // Several cases hold a Probe that is fine in itself; it must not wake when something else
        // in the tree is bad.
        EXPECT_EQ(Probe::awakes, 0) << "nothing woke";
        // The exception is the only report; the build does not log the failure as well.
        EXPECT_TRUE(mLog.Entries().empty());
    }
}

TEST_F(TemplateTest, NumbersAndColoursReadInEveryAcceptedForm) {
    struct Case {
        const char* fields;
        int count;
        float speed;
        Color tint;
    };
    // 7.0 is accepted for an int because it has no fraction, and both ends of the int range are
    // allowed. Hex digits may be of either case. A colour without alpha is opaque: six digits give
    // 0xFF and three numbers give 1. Fields not named keep the member's default, hence the zeros
    // and Color().
    const Case cases[] = {
        {R"({"count": 7.0, "speed": 3})", 7, 3, Color()},
        {R"({"count": -2147483648, "speed": -0.5})", INT32_MIN, -0.5f, Color()},
        {R"({"count": 2147483647})", INT32_MAX, 0, Color()},
        {R"({"tint": "#11223344"})", 0, 0, Color::FromBytes(0x11, 0x22, 0x33, 0x44)},
        {R"({"tint": "#a0B0c0"})", 0, 0, Color::FromBytes(0xA0, 0xB0, 0xC0, 0xFF)},
        {R"({"tint": [0.1, 0.2, 0.3]})", 0, 0, Color(0.1f, 0.2f, 0.3f, 1)},
        {R"({"tint": [0, 0, 0, 0]})", 0, 0, Color::clear()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The JSON library reads a list of pairs that start with text as an object and other lists
        // as arrays, so the extra braces make "components" a list of one object.
        nlohmann::json tree = {{"components", {{{"type", "Probe"}, {"fields", nlohmann::json::parse(c.fields)}}}}};
        GameObject* go = Template::BuildTree(tree, nullptr, "inline");
        auto* probe = go->GetComponent<Probe>();
        EXPECT_EQ(probe->count, c.count);
        EXPECT_FLOAT_EQ(probe->speed, c.speed);
        EXPECT_EQ(probe->tint, c.tint);
        // Removed at once, since no frame runs inside this loop to carry out a later removal.
        engine::DestroyImmediate(go);
    }
}

TEST_F(TemplateTest, ATypeNameBelongsToOneType) {
    // SetUp has already registered Probe, so this is the second time; the same entry must come
    // back, not a new one.
    EXPECT_EQ(&engine::TypeRegistry::Register<Probe>("Probe"), engine::TypeRegistry::Find("Probe"))
        << "registering again is harmless";
    // A name clash is a mistake in the program and throws logic_error, unlike bad template data,
    // which throws runtime_error.
    EXPECT_THROW(engine::TypeRegistry::Register<Partner>("Probe"), std::logic_error);
    EXPECT_EQ(engine::TypeRegistry::FindByTypeIndex(typeid(Probe))->name, "Probe");
    // An unknown name gives null here; it becomes an exception only when a template uses it.
    EXPECT_EQ(engine::TypeRegistry::Find("Nope"), nullptr);
}

}  // namespace
}  // namespace coretest
