/*
 * Pins how a bundle manifest answers dependency queries: direct ones sorted and without the bundle
 * itself, all of them breadth first with no bundle listed twice. One test fills a small graph
 * holding a self reference and a cycle, then sends it through JSON and back. The other feeds in
 * JSON of the wrong shape and wants the source name in the error.
 */
#include <gtest/gtest.h>

#include "engine/asset/AssetBundleManifest.h"

using engine::AssetBundleManifest;
using List = std::vector<std::string>;

TEST(ManifestTest, AllDependenciesBreadthFirstInNameOrder) {
    AssetBundleManifest m;
    // For ui.ab the first level is b and z, the second c (from b) and a (from z); a's own b is
    // already listed.
    m.SetDirectDependencies({{"a.ab", {"b.ab"}},
                             {"b.ab", {"c.ab"}},
                             {"c.ab", {}},
                             {"ui.ab", {"z.ab", "b.ab", "ui.ab"}},
                             {"z.ab", {"a.ab"}},
                             {"loop1.ab", {"loop2.ab"}},
                             {"loop2.ab", {"loop1.ab"}}});
    EXPECT_EQ(m.GetAllDependencies("a.ab"), (List{"b.ab", "c.ab"}));
    EXPECT_EQ(m.GetDirectDependencies("a.ab"), (List{"b.ab"}));
    // Direct ones first (sorted), then theirs; the bundle itself never.
    EXPECT_EQ(m.GetAllDependencies("ui.ab"), (List{"b.ab", "z.ab", "c.ab", "a.ab"}));
    EXPECT_EQ(m.GetDirectDependencies("ui.ab"), (List{"b.ab", "z.ab"}));
    EXPECT_EQ(m.GetAllDependencies("loop1.ab"), (List{"loop2.ab"}));
    EXPECT_TRUE(m.GetAllDependencies("c.ab").empty());
    EXPECT_TRUE(m.GetAllDependencies("unknown.ab").empty());
    EXPECT_EQ(m.GetAllAssetBundles().size(), 7u);

    auto back = AssetBundleManifest::FromJson(m.ToJson(), "test");
    EXPECT_EQ(back->GetAllDependencies("ui.ab"), m.GetAllDependencies("ui.ab"));
    EXPECT_EQ(back->GetDirectDependencies("ui.ab"), m.GetDirectDependencies("ui.ab"));
    EXPECT_EQ(back->GetAllAssetBundles(), m.GetAllAssetBundles());
}

TEST(ManifestTest, MalformedDocumentsNameTheirSource) {
    // All three texts are valid JSON, so the parse passes and only their shape can make FromJson
    // throw.
    for (const char* text : {R"([])", R"({"bundles": []})", R"({"bundles": {"a.ab": {"all": [1]}}})"}) {
        try {
            AssetBundleManifest::FromJson(nlohmann::json::parse(text), "index.ab:AssetBundleManifest.json");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("index.ab:AssetBundleManifest.json"), std::string::npos);
        }
    }
}
