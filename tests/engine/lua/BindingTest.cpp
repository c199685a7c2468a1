// The binding layer seen from scripts: classes with bases, constructors, methods, statics,
// properties, overloads, enums, modules, callbacks both ways, engine objects (identity, null once
// destroyed), value types, and C++ exceptions turned into script errors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "LuaFixture.h"
#include "engine/core/Transform.h"

namespace luatest {
namespace {

using engine::lua::LuaBinder;
using engine::lua::LuaFunction;

// A small hierarchy of plain host objects.
class Animal {
public:
    // A virtual function lets the run-time type of an object be read through an Animal pointer.
    // The test that hands over a Dog as an Animal relies on this to see Zoo.Pets.Dog in the
    // script.
    virtual ~Animal() = default;
    explicit Animal(std::string name) : mName(std::move(name)) {}
    const std::string& name() const { return mName; }
    void SetName(const std::string& n) { mName = n; }
    virtual std::string Speak() const { return mName + " makes a sound"; }
    int legs = 4;

private:
    std::string mName;
};

class Dog : public Animal {
public:
    using Animal::Animal;
    // Only Animal binds Speak. A script that calls it on a dog still gets this text, because the
    // bound member pointer dispatches virtually.
    std::string Speak() const override { return name() + " barks"; }
    std::string Fetch(int times) const { return name() + " fetched " + std::to_string(times); }
    std::string Fetch(const std::string& what) const { return name() + " fetched the " + what; }
};

// Happy is 3 and not 1, so a binding that passed the position in the list instead of the value
// would fail the tests.
enum class Mood { Calm = 0, Happy = 3 };

// Host state a script can reach: callbacks it stored, objects it is given.
struct Host {
    // These are statics and outlive the Lua state of a single test. The first two can hold
    // functions of that state, so the fixture empties them before the state goes away.
    static inline std::function<void(int)> onScore;
    static inline std::shared_ptr<LuaFunction> handle;
    static inline int counter = 0;
    static inline Mood mood = Mood::Calm;
};

// A component of its own, found by class and by name.
// A component type that templates know and scripts have no class for.
class Unbound : public engine::Behaviour {};

// Scripts can reach this type in two ways: by its registered name "Marker" and by its class table
// Zoo.Marker. The tests use both and expect the same component.
class Marker : public engine::Behaviour {
public:
    int value = 7;
};

// A component type whose construction fails.
class Refusing : public engine::Behaviour {
public:
    // The exception leaves the constructor in the middle of AddComponent. The test expects it as a
    // script error with this message, and no half-made component left on the object.
    Refusing() { throw std::runtime_error("no room for a Refusing"); }
};

// Declares the classes to one binder. The tests find each of them not yet built after this has
// run; the tables are filled when a script first reaches them.
void BindTestClasses(LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    // The name goes through a getter and a setter because the field is private; legs is bound
    // straight to the field. Dogs inherit both through the Base call below.
    b.Class<Animal>("Zoo.Animal")
        .Constructor<std::string>({"name"})
        .Property("name", &Animal::name, &Animal::SetName)
        .Property("legs", &Animal::legs)
        .Method("Speak", &Animal::Speak);
    // The dotted name puts Dog into a table Pets inside Zoo. Fetch is overloaded in C++, so each
    // cast picks one form, and binding the same name twice makes both available to scripts.
    b.Class<Dog>("Zoo.Pets.Dog")
        .Base<Animal>()
        .Constructor<std::string>({"name"})
        .Method("Fetch", static_cast<std::string (Dog::*)(int) const>(&Dog::Fetch), V{"times"})
        .Method("Fetch", static_cast<std::string (Dog::*)(const std::string&) const>(&Dog::Fetch), V{"what"});
    b.Enum<Mood>("Zoo.Mood", {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}});
    // Host is never constructed, so everything here is static. Which has competing forms on
    // purpose: a transform is also a component, and the closer form must win whatever the order of
    // binding, while the form with two parameters is chosen by the count.
    b.Class<Host>("Host")
        .Static(
            "SetScoreHandler", [](std::function<void(int)> f) { Host::onScore = std::move(f); }, V{"handler"})
        .Static("FireScore",
                [](int v) {
                    // Calling an empty std::function throws std::bad_function_call, so firing
                    // without a handler has to be skipped.
                    if (Host::onScore) Host::onScore(v);
                })
        .Static("DropScoreHandler", [] { Host::onScore = nullptr; })
        .StaticProperty("handle", &Host::handle)
        .StaticProperty("counter", &Host::counter)
        .StaticProperty("mood", &Host::mood)
        .StaticReadOnly("twice", [] { return Host::counter * 2; })
        .Static("Throw", []() -> int { throw std::runtime_error("the host refused"); })
        // Three forms told apart by the kind of their argument, and one by the count.
        .Static("Which", [](engine::GameObject*) { return std::string("object"); })
        .Static("Which", [](engine::Transform*) { return std::string("transform"); })
        .Static("Which", [](engine::Component*) { return std::string("component"); })
        .Static("Which", [](engine::GameObject*, const std::string& extra) { return "object+" + extra; })
        .Static("MakeObject", [](const std::string& n) { return engine::GameObject::Create(n); })
        .Static("Kill", [](engine::GameObject* go) { engine::DestroyImmediate(go); });
    b.Class<Marker>("Zoo.Marker").Base<engine::Behaviour>().Property("value", &Marker::value);
}

class BindingTest : public LuaTest {
protected:
    void SetUp() override {
        // The types and the binding function are put in place before the base SetUp, so that the
        // state it prepares knows them. Registered after it, Zoo and Host could be absent from the
        // scripts.
        engine::TypeRegistry::Register<Marker>("Marker");
        engine::TypeRegistry::Register<Unbound>("Unbound");
        engine::TypeRegistry::Register<Refusing>("Refusing");
        engine::lua::LuaBindings::Add("BindingTest", &BindTestClasses);
        LuaTest::SetUp();
        Host::onScore = nullptr;
        Host::handle = nullptr;
        Host::counter = 0;
        Host::mood = Mood::Calm;
    }
    void TearDown() override {
        // Both may hold Lua functions, so they are released while the state still exists. Letting
        // go of them after the base TearDown would reach into a closed state.
        Host::onScore = nullptr;
        Host::handle = nullptr;
        LuaTest::TearDown();
        // The list of binding functions is shared by all tests of the process; left in it, these
        // classes would turn up in the states of other fixtures.
        engine::lua::LuaBindings::Remove("BindingTest");
    }
};

// Run answers whether the script finished without an error, so each assert inside the text is a
// check of this test. A dog is used through members of its own and of its base.
TEST_F(BindingTest, ClassesConstructInheritAndChooseOverloads) {
    EXPECT_TRUE(Run(R"lua(
        local Dog = Zoo.Pets.Dog
        local d = Dog.New("Rex")
        assert(d.name == "Rex" and d.legs == 4)
        d.name = "Max"; d.legs = 3
        assert(d.name == "Max" and d.legs == 3)
        assert(d:Speak() == "Max barks", d:Speak())           -- the C++ override runs
        assert(Zoo.Animal.Speak(d) == "Max barks")            -- a method through the class table
        assert(d:Fetch(2) == "Max fetched 2")                 -- overload by kind
        assert(d:Fetch("ball") == "Max fetched the ball")
        local a = Zoo.Animal.New("Cat")
        assert(a:Speak() == "Cat makes a sound")
        assert(tostring(d):find("^Zoo.Pets.Dog: "))
    )lua"));
    // Wrong kinds and unknown members are clear script errors.
    EXPECT_FALSE(mState->DoString("Zoo.Pets.Dog.New('x'):Fetch(true)"));
    // A boolean fits neither the integer nor the string form. The message lists the kinds of the
    // arguments, with the object itself as the first.
    EXPECT_TRUE(LoggedError("no form of 'Fetch' takes (Zoo.Pets.Dog, boolean)"));
    EXPECT_FALSE(mState->DoString("Zoo.Animal.New('x'):Fetch(1)"));
    EXPECT_TRUE(LoggedError("'Zoo.Animal' has no member 'Fetch'"));
    EXPECT_FALSE(mState->DoString("local d = Zoo.Pets.Dog.New('x'); d.tail = 1"));
    // Reading an unknown name reports a missing member, as above, while writing one reports a
    // missing property.
    EXPECT_TRUE(LoggedError("'Zoo.Pets.Dog' has no property 'tail'"));
    // Speak is found through Dog's table but belongs to Animal, so the check of the object names
    // Animal as the expected class.
    EXPECT_FALSE(mState->DoString("Zoo.Pets.Dog.Speak(Engine.GameObject.New('g'))"));
    EXPECT_TRUE(LoggedError("Zoo.Animal expected, got Engine.GameObject"));
}

// Classes are built when a script first reaches them: through their tables, from a coroutine,
// or only through an object of a derived class the host hands over.
TEST_F(BindingTest, AClassIsBuiltOnFirstReachEvenThroughADerivedObject) {
    // Asks the binder from C++, without going through the script tables, so the question itself
    // does not build the class. The name must be bound, since the result is used without a null
    // check.
    auto built = [&](const char* name) { return mState->binder().FindByName(name)->built; };
    EXPECT_FALSE(built("Zoo.Animal"));
    EXPECT_FALSE(built("Zoo.Pets.Dog"));
    EXPECT_TRUE(Run(R"lua(
        assert(type(Zoo.Animal) == "table" and tostring(getmetatable(Zoo.Pets.Dog).__name) == "Zoo.Pets.Dog")
        local names = {}
        for k in pairs(Zoo) do names[#names + 1] = k end
        table.sort(names)
        assert(table.concat(names, " ") == "Animal Marker Mood Pets", table.concat(names, " "))
    )lua"));
    // Looking at the type and the metatable of a class table or listing the keys of Zoo does not
    // count as reaching the class.
    EXPECT_FALSE(built("Zoo.Animal"));
    Dog rex("Rex");
    // Pushed as an Animal pointer, yet the script must see a Zoo.Pets.Dog. The object is a local
    // of this test, so pet may be used only while the test runs.
    engine::lua::LuaStack<Animal*>::Push(L(), &rex);
    lua_setglobal(L(), "pet");
    EXPECT_TRUE(Run(R"lua(
        assert(tostring(pet):find("^Zoo.Pets.Dog: "))
        assert(pet:Speak() == "Rex barks" and pet.legs == 4)  -- the base's members on the derived object
        assert(pet:Fetch(2) == "Rex fetched 2")
        pet.name = "Max"
        assert(pet.name == "Max")
        assert(Zoo.Pets.Dog.Speak(pet) == "Max barks" and Zoo.Animal.Speak(pet) == "Max barks")
        assert(Zoo.Pets.Dog == Zoo.Pets.Dog)
    )lua"));
    // No script named a member of Animal before pet; reading Speak and legs through the derived
    // object had to build the base as well.
    EXPECT_TRUE(built("Zoo.Animal"));
    EXPECT_FALSE(mState->DoString("pet.tail = 1"));
    EXPECT_TRUE(LoggedError("'Zoo.Pets.Dog' has no property 'tail'"));
    // The first touch of a class table that is an error names the script's line, as later ones do.
    EXPECT_FALSE(built("Zoo.Marker"));
    // A chunk name that starts with '=' is shown by Lua without the sign, which gives the prefix
    // "first:1:". The class is still unbuilt here, so building it during the access must not cost
    // the message its script position.
    EXPECT_FALSE(mState->DoString("Zoo.Marker.nothing = 1", "=first"));
    EXPECT_TRUE(LoggedError("first:1: 'Zoo.Marker' has no static property 'nothing'"));
    EXPECT_FALSE(built("Host"));
    EXPECT_FALSE(mState->DoString("local x = Host.Nope", "=first"));
    EXPECT_TRUE(LoggedError("first:1: 'Host' has no member 'Nope'"));
    // A coroutine has a Lua stack of its own. Zoo.Mood is read here for the first time, and the
    // value must come back on the coroutine's stack, not on that of the main thread.
    EXPECT_TRUE(Run(R"lua(
        local co = coroutine.create(function()
            local happy = Zoo.Mood.Happy
            coroutine.yield(happy, Zoo.Marker ~= nil)
        end)
        local ok, happy, marker = coroutine.resume(co)
        assert(ok and happy == 3 and marker, tostring(happy))
        -- Other keys read as from a plain table; a script's own entries stay its own.
        assert(Zoo.NoSuchClass == nil and Zoo[1] == nil)
        Zoo.Mine = 5
        assert(Zoo.Mine == 5)
    )lua"));
}

// The counter set to 21 makes the computed property twice read 42, and enum values arrive in
// scripts as plain numbers.
TEST_F(BindingTest, StaticPropertiesEnumsAndModules) {
    EXPECT_TRUE(Run(R"lua(
        assert(Host.counter == 0)
        Host.counter = 21
        assert(Host.twice == 42)
        assert(Zoo.Mood.Happy == 3 and Zoo.Mood.Calm == 0)
        Host.mood = Zoo.Mood.Happy
        assert(type(Zoo.Pets) == "table" and Engine.Vector3 ~= nil)
    )lua"));
    // The script's writes must have reached the C++ statics themselves; reading them back in Lua
    // alone would not prove it.
    EXPECT_EQ(Host::counter, 21);
    EXPECT_EQ(Host::mood, Mood::Happy);
    // A property bound with a getter only refuses writes with its own message, apart from that of
    // an unknown property.
    EXPECT_FALSE(mState->DoString("Host.twice = 1"));
    EXPECT_TRUE(LoggedError("the property 'twice' of 'Host' is read-only"));
    EXPECT_FALSE(mState->DoString("Zoo.Mood.Sad = 9"));
    EXPECT_TRUE(LoggedError("the enum 'Zoo.Mood' cannot be changed"));
    // A missing enum value is an error, not nil, so a misspelt name fails where it is read.
    EXPECT_FALSE(mState->DoString("local x = Zoo.Mood.Sad"));
    EXPECT_TRUE(LoggedError("the enum 'Zoo.Mood' has no value 'Sad'"));
}

TEST_F(BindingTest, OverloadsByArgumentKindAndCount) {
    auto* go = engine::GameObject::Create("G");
    // A Marker is neither a GameObject nor a Transform, so only the component form of Which can
    // take it.
    go->AddComponent<Marker>();
    (void)go;
    EXPECT_TRUE(Run(R"lua(
        local go = Engine.GameObject.Find("G")
        assert(Host.Which(go) == "object")
        assert(Host.Which(go.transform) == "transform")
        assert(Host.Which(go:GetComponent(Zoo.Marker)) == "component")
        assert(Host.Which(go, "x") == "object+x")
    )lua"));
}

TEST_F(BindingTest, ScriptFunctionsBecomeHostCallbacksReleasedWithThem) {
    // The watch table holds its values weakly, so it shows whether the handler is alive without
    // keeping it so. After the script ends, its local is gone and the host's std::function is the
    // only thing that holds the handler.
    ASSERT_TRUE(Run(R"lua(
        total = 0
        watch = setmetatable({}, { __mode = "v" })
        local handler = function(v) total = total + v end
        watch.handler = handler
        Host.SetScoreHandler(handler)
        Host.FireScore(5)
        Host.FireScore(2)
    )lua"));
    EXPECT_EQ(Eval("total"), "7");
    // The script brought the total to 5 + 2 = 7, and this call from C++ adds 10.
    Host::onScore(10);  // the host calls it on its own
    EXPECT_EQ(Eval("total"), "17");
    // Still held by the host: it survives a collection.
    ASSERT_TRUE(Run("collectgarbage(); assert(watch.handler ~= nil)"));
    // Dropped by the host: the wrapper let go of it.
    ASSERT_TRUE(Run("Host.DropScoreHandler(); collectgarbage(); collectgarbage(); assert(watch.handler == nil)"));

    // A handle field: set from a script, called and released by the host.
    ASSERT_TRUE(Run("Host.handle = function(a, b) return a * b end"));
    // Checked before use, because the next line calls through the pointer.
    ASSERT_TRUE(Host::handle && Host::handle->IsAlive());
    EXPECT_EQ(Host::handle->Invoke<int>(6, 7), 42);
    EXPECT_EQ(Eval("type(Host.handle)"), "function");
    // Dispose releases the Lua function but leaves the host's pointer set. The property then reads
    // as nil, and only assigning nil from the script empties the pointer itself.
    Host::handle->Dispose();
    EXPECT_EQ(Eval("Host.handle"), "nil");  // a released handle reads as nil
    ASSERT_TRUE(Run("Host.handle = nil"));
    EXPECT_EQ(Host::handle, nullptr);
}

TEST_F(BindingTest, EngineObjectsKeepTheirIdentityAndTurnNullWhenDestroyed) {
    // The same userdata must come back at each lookup, or an object could not serve as a table
    // key, as seen shows. After Kill the script still holds go and t: both count as null, yet
    // using a member or passing one to the host raises an error that names the destroyed class.
    EXPECT_TRUE(Run(R"lua(
        local go = Host.MakeObject("Doomed")
        assert(Engine.GameObject.Find("Doomed") == go)
        assert(rawequal(Engine.GameObject.Find("Doomed"), go))   -- the same userdata
        local seen = { [go] = true }
        assert(seen[go.transform.gameObject])
        local t = go.transform
        assert(not IsNull(go) and not IsNull(t))
        Host.Kill(go)
        assert(IsNull(go) and IsNull(t) and IsNull(nil))
        assert(tostring(go) == "null")
        assert(Engine.GameObject.Find("Doomed") == nil)           -- handed out again: nil
        local ok, err = pcall(function() return go.name end)
        assert(not ok and err:find("attempt to use a destroyed Engine.GameObject"), err)
        ok, err = pcall(function() t.localPosition = Engine.Vector3.zero end)
        assert(not ok and err:find("destroyed Engine.Transform"), err)
        ok, err = pcall(Host.Which, go)
        assert(not ok and err:find("destroyed"), err)
    )lua"));
}

TEST_F(BindingTest, ComponentsByClassAndByNameAndTheMostDerivedClass) {
    // A component can be asked for by registered name, full class name or class table, and a base
    // class finds the derived one. The search in children includes the object itself, hence 2
    // markers: one on the holder and one on the child. Unbound has no class for scripts, so it is
    // used through the members of Engine.Behaviour.
    EXPECT_TRUE(Run(R"lua(
        local go = Engine.GameObject.New("Holder")
        local m = go:AddComponent("Marker")
        assert(m.value == 7)                     -- seen as Zoo.Marker, not as a plain Component
        m.value = 9
        assert(go:GetComponent(Zoo.Marker).value == 9)
        assert(go:GetComponent("Marker") == m)
        assert(go:GetComponent(Engine.Behaviour) == m)
        assert(go:GetComponent("Engine.Transform") == go.transform)
        assert(go:GetComponent(Engine.Behaviour).enabled)
        local child = Engine.GameObject.New("Child")
        child.transform:SetParent(go.transform)
        child:AddComponent(Zoo.Marker)
        assert(#go:GetComponentsInChildren(Zoo.Marker) == 2)
        assert(child:GetComponentInParent(Zoo.Marker) ~= nil)
        local ok, err = pcall(go.AddComponent, go, "NoSuchType")
        assert(not ok and err:find("'NoSuchType' is not a component type"), err)
        ok, err = pcall(go.AddComponent, go, "Refusing")     -- a failed construction is a script error
        assert(not ok and err:find("no room for a Refusing", 1, true), err)
        assert(go:GetComponent("Refusing") == nil)
        -- A behaviour without a class of its own can still be switched off.
        local plain = go:AddComponent("Unbound")
        assert(plain.enabled == true)
        plain.enabled = false
        assert(go:GetComponent("Unbound").enabled == false)
        -- A world sprite renderer shows its descriptor's fields.
        local r = go:AddComponent("SpriteRenderer")
        assert(r.sprite == nil and r.flipX == false and r.sortingOrder == 0)
        r.flipX, r.sortingOrder, r.enabled = true, 3, false
        assert(go:GetComponent(Engine.SpriteRenderer).flipX and r.sortingOrder == 3 and not r.enabled)
    )lua"));
}

TEST_F(BindingTest, ValueTypesAreTablesWithOperators) {
    // Multiplication must work with the number on either side, and a quaternion times a vector
    // turns the vector: 90 degrees about z takes (1, 0, 0) to (0, 1, 0), compared with a tolerance
    // because of rounding. The magnitude uses 3, 4 and 0, which gives exactly 5.
    EXPECT_TRUE(Run(R"lua(
        local V3 = Engine.Vector3
        local a = V3.New(1, 2, 3)
        local b = { x = 1, y = 1, z = 1 }              -- a plain table is read by its fields
        local c = a + V3.New(1, 1, 1)
        assert(c.x == 2 and c.y == 3 and c.z == 4)
        assert((a * 2).z == 6 and (2 * a).z == 6 and (-a).x == -1)
        assert(a - V3.one == V3.New(0, 1, 2))
        assert(V3.Distance(V3.zero, V3.New(3, 4, 0)) == 5)
        assert(V3.New(3, 4, 0).magnitude == 5)
        assert(tostring(a) == "(1.00, 2.00, 3.00)")
        local q = Engine.Quaternion.Euler(0, 0, 90)
        local r = q * Engine.Vector3.right                 -- q * v and q * q are told apart
        assert(math.abs(r.y - 1) < 1e-5 and math.abs(r.x) < 1e-5)
        local qq = q * q
        assert(getmetatable(qq) == getmetatable(Engine.Quaternion.identity))
        local go = Engine.GameObject.New("Mover")
        go.transform.localPosition = b
        assert(go.transform.localPosition == V3.New(1, 1, 1))
        local color = Engine.Color.New(1, 0.5, 0)
        assert(color.a == 1)
        local rect = Engine.Rect.New(0, 0, 10, 20)
        assert(rect:Contains(Engine.Vector2.New(5, 5)) and rect.center.y == 10)
    )lua"));
}

TEST_F(BindingTest, AHostExceptionBecomesAScriptErrorWithItsMessage) {
    // Caught by pcall, the exception is an ordinary Lua error whose text contains what().
    EXPECT_TRUE(Run(R"lua(
        local ok, err = pcall(Host.Throw)
        assert(not ok and err:find("the host refused"), err)
    )lua"));
    // With no pcall around it, the same error ends the chunk: DoString answers false and the
    // message goes to the log.
    EXPECT_FALSE(mState->DoString("Host.Throw()", "@throw.lua"));
    EXPECT_TRUE(LoggedError("the host refused"));
}

}  // namespace
}  // namespace luatest
