/*
 * Runs configuration texts through AssetConfig and compares what comes out: a map from folder key
 * to mode, a bundle name for a path, or an error that quotes the faulty line. Name joins the two
 * static steps, parsing and then naming, so a row of the naming table needs nothing but text and
 * path. The other two tests call Parse alone, one for input it accepts and one for input it
 * refuses.
 */
#include <gtest/gtest.h>

#include "host/assets/AssetConfig.h"

using lumen::AssetConfig;
using lumen::AssetConfigError;

namespace {

std::string Name(const std::string& config, const std::string& path) {
    auto name = AssetConfig::BundleNameFor(AssetConfig::Parse(config), path);
    // A path that no key covers has no name; the angle brackets keep that result apart from a real
    // name, which ends in .ab.
    return name ? *name : "<none>";
}

TEST(AssetConfigTest, NamingRule) {
    // Mode 1 names the bundle after the key, mode 2 after the whole path without extension, mode 3
    // after the file's folder: with ui|3, ui/login/panel.png loses panel.png and becomes
    // ui_login.ab.
    const std::string base = "sound|1\nicons|2\nui|3\n";
    struct Case {
        std::string config, path, bundle;
    } cases[] = {
        {base + "scene/map|1", "sound/bgm/main.mp3", "sound.ab"},
        {base + "scene/map|1", "icons/items/sword.png", "icons_items_sword.ab"},
        {base + "scene/map|1", "ui/login/panel.png", "ui_login.ab"},
        {base + "scene/map|1", "scene/map/forest/tree.png", "scene_map.ab"},
        {base + "scene/map|2", "scene/map/forest/tree.png", "scene_map_forest_tree.ab"},
        {base + "scene/map|3", "scene/map/forest/tree.png", "scene_map_forest.ab"},
        // The one-segment key wins over a two-segment key of the same folder.
        {"ui|1\nui/login|2", "ui/login/panel.png", "ui.ab"},
        // Under mode 2 everything from the first "." of the whole path is dropped.
        {"icons|2", "icons/old.set/sword.png", "icons_old.ab"},
        {"icons|2", "icons/a.b.png", "icons_a.ab"},
        {"UI|3", "UI/Login/Panel.png", "ui_login.ab"},
        // Keys compare with case; a two-segment path never reaches a two-segment key.
        {"ui|3", "UI/login/panel.png", "<none>"},
        {"scene/map|1", "scene/map.png", "<none>"},
        {"scene/map|1", "scene/other/x.png", "<none>"},
        {"ui|3", "ui", "<none>"},
        {"ui|1", "ui", "ui.ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(Name(c.config, c.path), c.bundle) << c.config << " / " << c.path;
}

TEST(AssetConfigTest, ParseToleratesBlanksAroundTheModeAndExtraFields) {
    auto m = AssetConfig::Parse("a| 1 \nb|2\r\nc|3|ignored|too\n scene/map |1");
    EXPECT_EQ(m.at("a"), 1);
    EXPECT_EQ(m.at("b"), 2);
    EXPECT_EQ(m.at("c"), 3);
    // The key is taken exactly as written.
    EXPECT_EQ(m.at(" scene/map "), 1);
    // The count shows that the extra fields after c's mode made no entries.
    EXPECT_EQ(m.size(), 4u);
    EXPECT_TRUE(AssetConfig::Parse("").empty());
    EXPECT_EQ(AssetConfig::Parse("a|1\n\nb|2\n").size(), 2u) << "empty lines name nothing";
}

TEST(AssetConfigTest, MalformedLinesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"a|1\nb", "line 2 \"b\": no \"|\""},
        {"a|x", "not a decimal number"},
        {"a|1x", "not a decimal number"},
        {"a|", "not a decimal number"},
        {"a|4", "must be 1, 2 or 3"},
        {"a|0", "must be 1, 2 or 3"},
        {"|1", "empty key"},
        {"a/b/c|1", "one folder or two"},
        {"a|1\na|2", "line 2 \"a|2\": the key \"a\" is listed twice"},
    };
    for (const auto& c : cases) {
        try {
            AssetConfig::Parse(c.text);
            ADD_FAILURE() << c.text;
        } catch (const AssetConfigError& e) {
            // The table holds fragments, so finding one is enough. ADD_FAILURE above does not
            // throw, and the loop goes on to the next row.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
