// Built-in resources from "<app>/Resources/": matching by path without extension, the cache,
// missing and refused paths, and templates that reference a resource.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/core/TypeRegistry.h"

namespace coretest {
namespace {

using engine::Resources;
using engine::Template;
using engine::TextAsset;

// Lets a template's JSON be checked against a live component: SetUp registers this type under the
// name Holder.json uses, building that template fills its one field from a resource path, and the
// test compares the result with what Resources::Load returns. The tests share the files SetUp
// writes, and each works through loading, caching and error reporting on that same small folder.
class ScriptHolder : public engine::Behaviour {
public:
    // The string must equal the key under "fields" in Holder.json, since that is how the JSON
    // value finds this member.
    static void Describe(engine::TypeBuilder<ScriptHolder>& t) { t.Field("script", &ScriptHolder::script); }
    engine::Ref<TextAsset> script;
};

class ResourcesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TypeRegistry::Register<ScriptHolder>("ScriptHolder");
        // Just the last extension is dropped: this file answers to "Lua/x.lua" and the next one to
        // "Lua/x", so the two must not be mixed up.
        WriteAppFile("Resources/Lua/x.lua.txt", "return 42\n");
        WriteAppFile("Resources/Lua/x.txt", "a different file");
        WriteAppFile("Resources/Data/table.csv", "a,b\n1,2\n");
        WriteAppFile("Resources/Views/Popup.json", R"({"name": "Popup", "children": [{"name": "Title"}]})");
        // Present but not parseable, so loading it is reported as an error, unlike a missing path,
        // which is a warning.
        WriteAppFile("Resources/Broken.json", "{not json");
        // Sits beside Resources, so "../secret" names a real file once the extension is dropped. A
        // null answer then comes from the refusal, not from absence.
        WriteAppFile("secret.txt", "outside the resources folder");
        WriteAppFile("Resources/Holder.json",
                     R"({"name": "Holder", "components": [{"type": "ScriptHolder",
                         "fields": {"script": {"resource": "Lua/x.lua"}}}]})");
    }
};

TEST_F(ResourcesTest, FindsTextAndTemplatesByPathWithoutExtensionAndCachesThem) {
    auto* script = Resources::Load<TextAsset>("Lua/x.lua");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->text(), "return 42\n");
    EXPECT_EQ(script->name(), "x.lua");
    EXPECT_EQ(Resources::Load<TextAsset>("Lua/x")->text(), "a different file");
    EXPECT_EQ(Resources::Load<TextAsset>("Data/table")->text(), "a,b\n1,2\n");

    // Loaded once: the same object, even after the file has gone.
    std::filesystem::remove(AppDir() / "Resources/Lua/x.lua.txt");
    // Compares pointers, not text: with the file removed, a second read could not have succeeded.
    EXPECT_EQ(Resources::Load<TextAsset>("Lua/x.lua"), script);

    auto* popup = Resources::Load<Template>("Views/Popup");
    ASSERT_NE(popup, nullptr);
    // The path is found and already loaded, but the requested type does not fit the Template made
    // from the .json file.
    EXPECT_EQ(Resources::Load<TextAsset>("Views/Popup"), nullptr) << "a template is not a text asset";
    engine::GameObject* built = engine::Instantiate(popup);
    EXPECT_EQ(built->name(), "Popup(Clone)");
    EXPECT_NE(built->transform()->Find("Title"), nullptr);

    // A destroyed asset answers null and the next load reads it afresh.
    auto* table = Resources::Load<TextAsset>("Data/table");
    engine::Ref<TextAsset> tableRef(table);
    engine::Destroy(table);
    Tick();
    EXPECT_FALSE(tableRef);
    // The raw pointer is looked at before the reload below; after that the test uses just the new
    // one.
    EXPECT_TRUE(engine::IsNull(table)) << "the cache still owns it, destroyed";
    auto* again = Resources::Load<TextAsset>("Data/table");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(engine::IsNull(again));
    EXPECT_EQ(again->text(), "a,b\n1,2\n");

    // Unloading turns refs to the loaded assets null.
    engine::Ref<TextAsset> ref(script);
    Resources::UnloadAll();
    EXPECT_FALSE(ref);
    // The file was removed above, so once the cache is emptied nothing is left to answer.
    EXPECT_EQ(Resources::Load("Lua/x.lua"), nullptr);
    // The log is not cleared in this test, so a single entry also shows that the type mismatch on
    // "Views/Popup" logged nothing.
    EXPECT_TRUE(mLog.Entries().size() == 1 && LoggedWarning("Lua/x.lua")) << "one warning for the missing file";
}

TEST_F(ResourcesTest, MissingBrokenAndEscapingPathsAnswerNull) {
    struct Case {
        const char* path;
        engine::LogLevel level;
        const char* message;
    };
    // "Lua/../../secret" starts inside the folder but climbs two levels from Lua and ends beside
    // Resources. The backslash path is refused although Lua/x.lua exists with a forward slash.
    const Case cases[] = {
        {"Lua/missing.lua", engine::LogLevel::Warning, "\"Lua/missing.lua\""},
        {"NoSuchFolder/x", engine::LogLevel::Warning, "\"NoSuchFolder/x\""},
        {"Lua", engine::LogLevel::Warning, "\"Lua\""},  // a folder is not a resource
        {"../secret", engine::LogLevel::Warning, "refused the path \"../secret\""},
        {"Lua/../../secret", engine::LogLevel::Warning, "refused"},
        {"/etc/hostname", engine::LogLevel::Warning, "refused"},
        {"Lua\\x.lua", engine::LogLevel::Warning, "refused"},
        {"", engine::LogLevel::Warning, "refused"},
        {"Broken", engine::LogLevel::Error, "Resources.Load(\"Broken\") failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case so that the count below covers one load.
        mLog.Clear();
        EXPECT_EQ(Resources::Load(c.path), nullptr);
        EXPECT_TRUE(mLog.Contains(c.level, c.message));
        EXPECT_EQ(mLog.Entries().size(), 1u);
    }
}

TEST_F(ResourcesTest, ATemplateFieldCanNameAResource) {
    auto* holder = Resources::Load<Template>("Holder");
    ASSERT_NE(holder, nullptr);
    engine::GameObject* built = holder->Build();
    // Equal pointers show that the field was resolved to the same cached asset, not to a second
    // copy of the text.
    EXPECT_EQ(built->GetComponent<ScriptHolder>()->script.Get(), Resources::Load<TextAsset>("Lua/x.lua"));

    // A copy of the tree, so changing the path here leaves the cached template as it was.
    nlohmann::json missing = holder->tree();
    missing["components"][0]["fields"]["script"]["resource"] = "Lua/none";
    try {
        // The last argument is the source label that the error text has to carry, checked below.
        Template::BuildTree(missing, nullptr, "Resources/Holder.json");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Resources/Holder.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("built-in resource \"Lua/none\" not found"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace coretest
