// The packer on copies of the test game with one fault each, and on its outputs' details.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/asset/AssetBundle.h"
#include "host/assets/PackedGame.h"
#include "host/assets/pack/PackError.h"
#include "host/assets/pack/ProgressBar.h"

namespace fs = std::filesystem;
using lumen::pack::Packer;
using lumen::pack::PackError;
using lumen::pack::PackOptions;

namespace {

// Binary mode hands the bytes back unchanged, so a "\n" in a comparison means exactly one byte. A
// file that cannot be opened gives an empty string instead of an error.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream does not create folders, so the parents are made first; an existing file is replaced.
// The temporary stream closes at the end of its statement, which puts the text on disk before the
// packer reads it.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class PackerTest : public ::testing::Test {
protected:
    // Each test spoils its own copy. The source tree is shared with the tests that use the packed
    // game, so it must stay unchanged.
    void SetUp() override { fs::copy(packedgame::SourceTree(), src(), fs::copy_options::recursive); }
    std::string src() const { return dir.str() + "/src"; }
    // The output folders are the same on each call, so a second run in one test builds over the
    // first. The tests rely on this to see what a later or failed build leaves behind.
    PackOptions Options() const {
        PackOptions o;
        o.source = src();
        o.out = dir.str() + "/out";
        o.app = dir.str() + "/app";
        o.progress = nullptr;
        return o;
    }
    testsupport::TempDir dir;
};

// Each case puts one fault into a fresh copy and expects a PackError whose text contains "says".
// The sprite case shows how the numbers are chosen: a rect starting at x 60 with width 10 ends at
// 70, outside an image 64 wide. PANEL.jpg clashes with panel.png because asset names ignore letter
// case and extension.
TEST_F(PackerTest, BadSourcesStopTheBuildNamingTheFile) {
    struct Case {
        std::string name;
        std::function<void(const std::string&)> spoil;
        // Searched for anywhere in the message, so an entry may give just the file and line. The
        // case of two assets with one name gives neither file, so it does not matter which of the
        // two is reported.
        std::string says;
    } cases[] = {
        {"uncovered path", [](const std::string& s) { Write(s + "/Assets/misc/readme.txt", "x"); },
         "Assets/misc/readme.txt: no key of the packing configuration (AssetConfig.txt) covers this path"},
        {"missing reference",
         [](const std::string& s) {
             Write(s + "/Assets/ui/login/Broken.prefab", R"({"name": "B", "components": [{"type": "AssetHolder",
                 "fields": {"sprite": {"asset": "path:ui/login/gone.png#Sprite"}}}]})");
         },
         "Assets/ui/login/Broken.prefab:2: B: AssetHolder \"sprite\": references \"path:ui/login/gone.png#Sprite\", but "
         "Assets/ui/login/gone.png does not exist"},
        {"reference of the wrong type",
         [](const std::string& s) {
             // The referenced text file is there, so this gets past the check for missing files
             // and fails on the type after "#".
             Write(s + "/Assets/ui/login/Bad.mat",
                   R"({"textures": {"_MainTex": {"asset": "path:data/text/hello.txt#Texture2D"}}})");
         },
         "Assets/ui/login/Bad.mat: references \"path:data/text/hello.txt#Texture2D\", but that asset is no Texture2D"},
        {"bundle reference to nothing",
         [](const std::string& s) {
             Write(s + "/Assets/ui/login/Bad.mat", R"({"textures": {"_MainTex": {"asset": "bundle:ui_x.ab/y"}}})");
         },
         "Assets/ui/login/Bad.mat: references \"bundle:ui_x.ab/y\", an asset that no bundle holds"},
        {"malformed configuration line", [](const std::string& s) { Write(s + "/AssetConfig.txt", "ui|3\nicons 2\n"); },
         "AssetConfig.txt: line 2 \"icons 2\": no \"|\""},
        {"bad mode", [](const std::string& s) { Write(s + "/AssetConfig.txt", "ui|3\nicons|5"); },
         "AssetConfig.txt: line 2"},
        {"template not JSON", [](const std::string& s) { Write(s + "/Assets/ui/login/Bad.prefab", "{"); },
         "Assets/ui/login/Bad.prefab: is not valid JSON"},
        {"image not an image",
         [](const std::string& s) {
             // The length argument takes exactly the eight bytes of the PNG signature. The header
             // is therefore right and the file can only be refused for what follows it.
             Write(s + "/Assets/ui/login/bad.png", std::string("\x89PNG\r\n\x1a\n", 8) + "truncated");
         },
         "Assets/ui/login/bad.png: is not a readable image"},
        {"sidecar outside the image",
         [](const std::string& s) { Write(s + "/Assets/ui/login/panel.png.sprite", R"({"rect": [60, 0, 10, 10]})"); },
         "Assets/ui/login/panel.png.sprite: \"rect\" must lie inside the 64x32 image"},
        {"sidecar without image", [](const std::string& s) { Write(s + "/Assets/ui/login/ghost.png.sprite", "{}"); },
         "Assets/ui/login/ghost.png.sprite: is a sprite description without its image"},
        {"two assets one name",
         [](const std::string& s) { fs::copy_file(s + "/Assets/ui/login/panel.png", s + "/Assets/ui/login/PANEL.jpg"); },
         "has the same asset name as"},
        {"two scripts one name", [](const std::string& s) { Write(s + "/Lua/View/other/Login.lua", "return 1"); },
         "Lua/View/other/Login.lua: would be read under the same name as Lua/View/Login.lua"},
        {"unknown patch bundle",
         [](const std::string& s) {
             Write(s + "/lumen-pack.json",
                   R"({"version": "1.0.0", "assetConfig": "AssetConfig.txt", "patchBundles": ["nope.ab"]})");
         },
         "lumen-pack.json: patch bundle \"nope.ab\" is not a bundle of Assets/"},
        {"no version", [](const std::string& s) { Write(s + "/lumen-pack.json", R"({"assetConfig": "AssetConfig.txt"})"); },
         "lumen-pack.json: \"version\""},
        {"config value with a blank",
         [](const std::string& s) { Write(s + "/lumen-pack.json", R"({"version": "1", "config": {"PAY_IP": "1 2"}})"); },
         "lumen-pack.json: config \"PAY_IP\""},
        {"no packing configuration", [](const std::string& s) { fs::remove(s + "/AssetConfig.txt"); },
         "AssetConfig.txt: cannot be read"},
    };
    // A first good build: a failed one must leave it as it was.
    Packer::Run(Options());
    // Compared byte for byte after each failed build, to show that the server folder still
    // describes the good one.
    std::string before = Read(dir.str() + "/out/android/version.txt");
    for (const auto& c : cases) {
        // Faults must not add up from case to case, so the tree is rebuilt each time. It is
        // removed first because fs::copy without an overwrite option fails on files that exist.
        // The output folder is kept on purpose.
        fs::remove_all(src());
        fs::copy(packedgame::SourceTree(), src(), fs::copy_options::recursive);
        c.spoil(src());
        try {
            Packer::Run(Options());
            // Reached only when the build succeeds. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": built";
        } catch (const PackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(Read(dir.str() + "/out/android/version.txt"), before) << c.name;
    }
}

// Three builds go into the same folders, and each block checks what the latest one left. The
// bundles opened at the end therefore come from the build without the removed icon.
TEST_F(PackerTest, OutputsFollowTheProjectSettings) {
    auto r = Packer::Run(Options());
    // With no base URL in the options, the result carries the file URL of the output folder.
    EXPECT_EQ(r.baseUrl, Packer::FileUrl(dir.str() + "/out"));
    std::string config = Read(dir.str() + "/out/1.0.0/config.txt");
    // rfind with start position 0 can match only at the beginning, so this says that the server
    // line is the first one in the file.
    EXPECT_EQ(config.rfind("URL_RESOURCES_SERVER=" + r.baseUrl + "\n", 0), 0u) << config;
    EXPECT_NE(config.find("IS_SHOWMESSAGEBOX=0\n"), std::string::npos);
    std::string xml = Read(dir.str() + "/app/StreamingAssets/Setting.xml");
    EXPECT_NE(
        xml.find("<setting version=\"1.0.0\" server=\"" + r.baseUrl + "\" appid=\"lumen.packtest\" channel=\"desktop\""),
        std::string::npos)
        << xml;

    // The flag wins over the project's base; a missing final "/" is added.
    auto o = Options();
    o.baseUrl = "http://127.0.0.1:8080/game";
    EXPECT_EQ(Packer::Run(o).baseUrl, "http://127.0.0.1:8080/game/");
    EXPECT_NE(Read(dir.str() + "/app/StreamingAssets/Setting.xml").find("server=\"http://127.0.0.1:8080/game/\""),
              std::string::npos);

    // A bundle the sources no longer make leaves the server folder.
    fs::remove(src() + "/Assets/icons/a.b.png");
    // Options() is built afresh, so the base URL set above no longer applies. The bundle must go
    // from the folder and from version.txt alike, or the list would name a file that is not there.
    Packer::Run(Options());
    EXPECT_FALSE(fs::exists(dir.str() + "/out/android/icons_a.ab"));
    EXPECT_EQ(Read(dir.str() + "/out/android/version.txt").find("icons_a.ab"), std::string::npos);

    // Scripts: both word sizes, listed in luaconfig.ab; each script as "<name>.lua.bytes".
    engine::AssetBundle* view = engine::AssetBundle::LoadFromFile(dir.str() + "/out/android/lua64_view.ab");
    // Stops the test here on failure, since the next lines use the pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LoadAsset<engine::TextAsset>("Login.lua.bytes")->text(), "return \"login view\"\n");
    // Scripts are looked up by file name alone, without their folder, which is why two scripts of
    // one name in different folders stop the build.
    EXPECT_NE(view->LoadAsset<engine::TextAsset>("Deep.lua.bytes"), nullptr);
    // This fixture has no teardown that unloads bundles, so each one is unloaded as soon as its
    // text has been compared.
    view->Unload(true);
    engine::AssetBundle* luaconfig = engine::AssetBundle::LoadFromFile(dir.str() + "/out/android/luaconfig.ab");
    // The whole text is compared, so the order of the names and the absence of a final line break
    // count too.
    EXPECT_EQ(luaconfig->LoadAsset<engine::TextAsset>("LuaConfig")->text(),
              "lua32.ab\nlua32_logic.ab\nlua32_view.ab\nlua64.ab\nlua64_logic.ab\nlua64_view.ab");
    luaconfig->Unload(true);
    engine::AssetBundle* config2 = engine::AssetBundle::LoadFromFile(dir.str() + "/out/android/assetconfig.ab");
    EXPECT_EQ(config2->LoadAsset<engine::TextAsset>("AssetConfig")->text(), "data|1\nicons|2\nscene/map|3\nsound|1\nui|3");
    config2->Unload(true);
}

TEST(PackerUrlTest, FileUrlEncodesWhatUrlsCannotCarry) {
    EXPECT_EQ(Packer::FileUrl("/srv/my game/out"), "file:///srv/my%20game/out/");
    // The ".." is resolved before encoding, and a path that already ends in "/" does not get a
    // second one.
    EXPECT_EQ(Packer::FileUrl("/srv/a/../b/"), "file:///srv/b/");
}

TEST(ProgressBarTest, LineShowsShareAndLabel) {
    using lumen::pack::ProgressBar;
    EXPECT_EQ(ProgressBar::Line(0, 4, "index.ab", 8), "[--------]   0% index.ab");
    // One of four steps on a bar 8 wide fills 1 * 8 / 4 = 2 cells. The percentage is padded to
    // three places, so the label starts in the same column from 0% to 100%.
    EXPECT_EQ(ProgressBar::Line(1, 4, "ui.ab", 8), "[##------]  25% ui.ab");
    EXPECT_EQ(ProgressBar::Line(4, 4, "done", 8), "[########] 100% done");
    // A label of 50 characters is cut to 40, which bounds the length of the line.
    EXPECT_EQ(ProgressBar::Line(1, 1, std::string(50, 'x'), 4).size(), std::string("[####] 100% ").size() + 40);
}

}  // namespace
