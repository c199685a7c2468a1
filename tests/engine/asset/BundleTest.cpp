// Bundles written by BundleWriter (and by another zip tool) opened and read by AssetBundle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/asset/AssetBundle.h"
#include "engine/asset/AssetLoaders.h"
#include "engine/asset/AssetStore.h"
#include "engine/asset/AudioClip.h"
#include "engine/asset/BundleWriter.h"
#include "engine/asset/Material.h"
#include "engine/asset/Sprite.h"
#include "engine/asset/Texture2D.h"
#include "engine/asset/ZipReader.h"
#include "engine/asset/ZipWriter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/core/TypeRegistry.h"
#include "support/TempDir.h"
#include "support/ZipPatch.h"

using namespace engine;

namespace {

// Encodes a w by h image of one colour, so the bundles hold real PNG data and any pixel can be
// checked after decoding.
std::string Png(int w, int h, Color c) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, c);
    return t.EncodePNG();
}

// Binary mode keeps the archive's bytes unchanged on every platform.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A component with asset references, as UI widgets have them.
class AssetHolder : public Behaviour {
public:
    // The names given here are the keys under "fields" in the template JSON of
    // ReferencesResolveInOpenBundles.
    static void Describe(TypeBuilder<AssetHolder>& t) {
        t.Field("sprite", &AssetHolder::sprite)
            .Field("texture", &AssetHolder::texture)
            .Field("material", &AssetHolder::material);
    }
    Ref<Sprite> sprite;
    Ref<Texture2D> texture;
    Ref<Material> material;
};

class BundleTest : public ::testing::Test {
protected:
    // Both registrations come before any load: the loaders turn entries into assets, and a
    // template finds the component by the string "AssetHolder".
    void SetUp() override {
        RegisterAssetLoaders();
        TypeRegistry::Register<AssetHolder>("AssetHolder");
    }
    // Open bundles are global state, so one left open by a test would be visible to the next.
    // Passing true destroys their loaded assets too.
    void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }

    // Lists five assets under two names. The order matters: "Star" is a texture first, then a
    // sprite, then a text, and a load without a type returns the first. The file's name also
    // matters, as references in other bundles spell it ui_icons.ab.
    std::string WriteIcons() {
        BundleWriter w;
        w.AddEntry("ui/icons/Star.png", Png(4, 2, Color::red()), false);
        w.AddAsset("Star", "Texture2D", "ui/icons/Star.png");
        w.AddAsset("Star", "Sprite", "ui/icons/Star.png");
        w.AddEntry("ui/icons/Star.txt", "a star");
        w.AddAsset("Star", "TextAsset", "ui/icons/Star.txt");
        w.AddEntry("ui/icons/frame.png", Png(16, 8, Color::blue()), false);
        w.AddAsset("frame", "Texture2D", "ui/icons/frame.png");
        // Every sprite option differs from its default, so an ignored one shows. The rect starts
        // at (2, 1) and is 10 by 6, inside the 16 by 8 image.
        w.AddAsset("frame", "Sprite", "ui/icons/frame.png",
                   {{"rect", {2, 1, 10, 6}}, {"pivot", {0, 1}}, {"border", {1, 2, 3, 4}}, {"pixelsPerUnit", 50}});
        std::string path = dir.str() + "/ui_icons.ab";
        w.Write(path);
        return path;
    }

    testsupport::TempDir dir;
};

TEST_F(BundleTest, LoadsEachTypeByNameWithoutLetterCase) {
    AssetBundle* b = AssetBundle::LoadFromFile(WriteIcons());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "ui_icons.ab");
    // Each name appears once however many types share it, in the order first added and with its
    // letter case kept, though lookups ignore case.
    EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"Star", "frame"}));

    auto* tex = b->LoadAsset<Texture2D>("star");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 4);
    // (3, 1) is the far corner of the 4 by 2 image, so a wrong size or a cut-off row would show.
    EXPECT_EQ(tex->GetPixel(3, 1), Color::red());
    // One decoded object per asset while it lives.
    EXPECT_EQ(b->LoadAsset<Texture2D>("STAR"), tex);

    auto* sprite = b->LoadAsset<Sprite>("Star");
    ASSERT_NE(sprite, nullptr);
    // The sprite uses the texture already loaded from the same entry instead of decoding a second
    // one.
    EXPECT_EQ(sprite->texture(), tex);
    // No options were written for this sprite, so it covers the whole texture with its pivot in
    // the middle.
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(sprite->pivot().x, 0.5f);

    auto* framed = b->LoadAsset<Sprite>("frame");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->rect(), Rect(2, 1, 10, 6));
    EXPECT_EQ(framed->pivot().y, 1.0f);
    EXPECT_EQ(framed->border(), Vector4(1, 2, 3, 4));
    EXPECT_EQ(framed->pixelsPerUnit(), 50.0f);

    EXPECT_EQ(b->LoadAsset<TextAsset>("star")->text(), "a star");
    // Without a type, the first asset listed under the name.
    EXPECT_EQ(b->LoadAsset("Star"), tex);
    // A name that exists only with other types gives null, just as an unknown name does.
    EXPECT_EQ(b->LoadAsset<AudioClip>("Star"), nullptr);
    EXPECT_EQ(b->LoadAsset("nothing"), nullptr);
}

TEST_F(BundleTest, UnloadFalseKeepsAssetsTrueDestroysThem) {
    std::string path = WriteIcons();
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    Ref<Texture2D> tex = b->LoadAsset<Texture2D>("Star");
    Ref<Sprite> sprite = b->LoadAsset<Sprite>("Star");
    // A Ref tests false once its object is destroyed, which makes it possible to check the bundle
    // after Unload, when the raw pointer `b` must not be used.
    Ref<AssetBundle> handle = b;
    b->Unload(false);
    EXPECT_FALSE(handle);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->GetPixel(0, 0), Color::red());
    EXPECT_EQ(sprite->texture(), tex.Get());
    EXPECT_EQ(AssetBundle::FindOpen("ui_icons.ab"), nullptr);

    AssetBundle* again = AssetBundle::LoadFromFile(path);
    Ref<Texture2D> second = again->LoadAsset<Texture2D>("Star");
    EXPECT_NE(second.Get(), tex.Get()) << "a new handle decodes anew";
    again->Unload(true);
    EXPECT_FALSE(second);
    EXPECT_TRUE(tex) << "assets of the earlier handle are not its to destroy";
    // Destroying the texture leaves the sprite alive with a null texture, so code that draws a
    // sprite has to allow for that.
    AssetStore::UnloadAsset(tex.Get());
    EXPECT_FALSE(tex);
    EXPECT_FALSE(sprite->texture());
}

TEST_F(BundleTest, BadFilesOpenAsNullWithTheReason) {
    std::string notZip = dir.str() + "/text.ab";
    std::ofstream(notZip) << "not a zip";
    ZipWriter noIndex;
    // A valid archive without an index, to tell this failure from a file that is no archive at
    // all.
    noIndex.Add("a.txt", "x");
    std::string noIndexPath = dir.str() + "/noindex.ab";
    noIndex.Write(noIndexPath);
    ZipWriter badEntry;
    // The index is well formed but names an entry the archive lacks. That is found when the bundle
    // opens, not later when "a" is loaded.
    badEntry.Add("bundle.json", R"({"assets": [{"name": "a", "type": "TextAsset", "entry": "missing.txt"}]})");
    std::string badEntryPath = dir.str() + "/badentry.ab";
    badEntry.Write(badEntryPath);

    LogCapture log;
    for (const auto& [path, reason] :
         std::vector<std::pair<std::string, std::string>>{{dir.str() + "/absent.ab", "no such file"},
                                                          {notZip, "cannot open archive"},
                                                          {noIndexPath, "no bundle.json"},
                                                          {badEntryPath, "no entry missing.txt"}}) {
        EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, reason)) << reason;
        // The bundle by its file's name; where the file lies is the caller's to say.
        std::string file = std::filesystem::path(path).filename().string();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "AssetBundle.LoadFromFile: " + file + " does not open: ")) << file;
    }
    EXPECT_FALSE(log.Contains(dir.str()));
    // A failed open must leave no half-opened bundle registered.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// An entry's claimed size is weighed against the archive's real size and a cap before any room
// is made for it: a small bundle claiming gigabytes is a refused bundle, not an allocation.
TEST_F(BundleTest, AnEntryClaimingMoreThanTheArchiveCanHoldIsRefusedBeforeAllocating) {
    LogCapture log;
    // Stored and deflated entries are both tried, since only a deflated one may rightly claim more
    // bytes than it occupies.
    for (bool compress : {false, true}) {
        ZipWriter w;
        w.Add("bundle.json", R"({"assets": []})", compress);
        std::string path = dir.str() + "/claims" + std::to_string(compress) + ".ab";
        w.Write(path);
        // Only the claimed size is changed. 0xC0000000 is 3 * 2^30 = 3221225472, the number the
        // warning must quote.
        std::string bytes = testsupport::ClaimEntrySize(ReadAll(path), "bundle.json", 0xC0000000u);  // 3 GiB
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(AssetBundle::LoadFromFile(path), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "entry bundle.json claims 3221225472 bytes")) << compress;
    }
    // A real entry above the cap is refused the same way, whatever the archive's size.
    ZipWriter big;
    // Here the claim is true: the entry really is one byte over the limit. Spaces deflate to very
    // little, so the archive on disk stays far smaller than its content.
    big.Add("bundle.json", std::string(ZipReader::MAX_ENTRY_BYTES + 1, ' '), true);
    std::string bigPath = dir.str() + "/big.ab";
    big.Write(bigPath);
    EXPECT_EQ(AssetBundle::LoadFromFile(bigPath), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "more than the limit of " + std::to_string(ZipReader::MAX_ENTRY_BYTES)));
}

// Reads an archive that ZipWriter had no part in, so a mistake shared by the project's writer and
// reader cannot hide. It needs python3 on the path.
TEST_F(BundleTest, ReadsABundleMadeByAnotherZipTool) {
    std::string src = dir.str() + "/src";
    std::filesystem::create_directories(src + "/snd");
    std::ofstream(src + "/bundle.json") << R"({"assets": [
        {"name": "Click", "type": "AudioClip", "entry": "snd/click.wav"},
        {"name": "notes", "type": "TextAsset", "entry": "notes.txt"}]})";
    // Each of these temporary streams closes at its semicolon, so the files are complete before
    // the command below reads them.
    std::ofstream(src + "/notes.txt") << "made elsewhere";
    // 8 kHz mono 16-bit, 400 frames: 0.05 s.
    std::string cmd =
        "cd '" + src +
        "' && python3 -c \"import wave; w = wave.open('snd/click.wav', 'wb'); "
        "w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000); w.writeframes(bytes(800)); w.close()\" && "
        "python3 -c \"import zipfile; z = zipfile.ZipFile('../other.ab', 'w', zipfile.ZIP_DEFLATED); "
        "[z.write(n) for n in ('bundle.json', 'snd/click.wav', 'notes.txt')]; z.close()\"";
    // The steps are joined with &&, so zero means that the folder change, the sound and the
    // archive all succeeded.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    AssetBundle* b = AssetBundle::LoadFromFile(dir.str() + "/other.ab");
    ASSERT_NE(b, nullptr);
    auto* clip = b->LoadAsset<AudioClip>("click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->format(), "wav");
    EXPECT_EQ(clip->frequency(), 8000);
    // 800 bytes at 2 bytes a sample are 400 frames, and 400 / 8000 is 0.05 s.
    EXPECT_NEAR(clip->length(), 0.05f, 1e-4);
    EXPECT_EQ(b->LoadAsset<TextAsset>("NOTES")->text(), "made elsewhere");
}

// Both entries exist, so the bundle opens; the damage shows only when an asset is decoded.
TEST_F(BundleTest, DamagedAssetIsAnErrorLineAndNull) {
    BundleWriter w;
    w.AddEntry("broken.png", "not an image", false);
    w.AddAsset("broken", "Texture2D", "broken.png");
    w.AddAsset("broken", "Sprite", "broken.png");
    w.AddEntry("bad.prefab", "{ nope");
    w.AddAsset("bad", "Template", "bad.prefab");
    std::string path = dir.str() + "/broken.ab";
    w.Write(path);
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    ASSERT_NE(b, nullptr);
    LogCapture log;
    EXPECT_EQ(b->LoadAsset<Texture2D>("broken"), nullptr);
    EXPECT_EQ(b->LoadAsset<Sprite>("broken"), nullptr);
    EXPECT_EQ(b->LoadAsset("bad"), nullptr);
    // Until a source root is set, the message starts with the bundle's path and the entry, joined
    // by a colon.
    EXPECT_TRUE(log.Contains(LogLevel::Error, path + ":broken.png: cannot load Texture2D 'broken' of broken.ab: "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, path + ":bad.prefab: cannot load Template 'bad' of broken.ab: "));

    // Given the folder of the game's tree its entries came from, the errors name the file the
    // developer edits instead of the bundle's.
    b->Unload(true);
    // Unload destroyed the old handle, so the bundle is opened again before the root is set.
    b = AssetBundle::LoadFromFile(path);
    ASSERT_NE(b, nullptr);
    // The root ends in a slash and is put before the entry's name: "Assets/ui/" and "broken.png"
    // give "Assets/ui/broken.png".
    b->SetSourceRoot("Assets/ui/");
    // A new capture keeps the messages of the first half out of the checks below.
    LogCapture named;
    EXPECT_EQ(b->LoadAsset<Sprite>("broken"), nullptr);
    EXPECT_EQ(b->LoadAsset("bad"), nullptr);
    // Only the sprite was asked for since this capture began, yet the error names Texture2D: a
    // sprite loads its texture first and fails with it.
    EXPECT_TRUE(named.Contains(LogLevel::Error, "Assets/ui/broken.png: cannot load Texture2D 'broken' of broken.ab: "));
    EXPECT_TRUE(named.Contains(LogLevel::Error, "Assets/ui/bad.prefab: cannot load Template 'bad' of broken.ab: "));
    EXPECT_FALSE(named.Contains(dir.str()));
}

// A 251-byte bundle whose entry claims 3 GB (the fuzzer's regression input): the claim is an
// error, not an allocation.
TEST_F(BundleTest, EntryClaimingGigabytesIsAnErrorNotAnAllocation) {
    // The test needs this variable to find the corpus file; without it the test fails rather than
    // being skipped.
    const char* source = std::getenv("LUMEN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string path = dir.str() + "/claims.ab";
    std::filesystem::copy_file(std::string(source) + "/fuzz/corpus/bundle/regress-claims-3gb.ab", path);
    AssetBundle* b = AssetBundle::LoadFromFile(path);
    // The bundle opens because its index is sound. The false claim is on the asset's own entry, so
    // it comes to light at LoadAsset, unlike the bundle.json claims above, which stop the open.
    ASSERT_NE(b, nullptr);
    LogCapture log;
    EXPECT_EQ(b->LoadAsset("a"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot load TextAsset 'a'"));
    b->Unload(true);
}

// Templates and materials name assets of other bundles; those resolve while their bundle is open.
TEST_F(BundleTest, ReferencesResolveInOpenBundles) {
    std::string icons = WriteIcons();
    BundleWriter w;
    // A reference is written "bundle:", the bundle's file name, a slash and the asset's name, with
    // "#Type" where the name alone would pick the wrong one. "frame" needs #Sprite because its
    // texture is listed first; "Star" gives its texture without it. The material lies in the same
    // bundle as the template.
    w.AddEntry("view.prefab", nlohmann::json{{"name", "View"},
                                             {"components",
                                              {{{"type", "AssetHolder"},
                                                {"fields",
                                                 {{"sprite", {{"asset", "bundle:ui_icons.ab/frame#Sprite"}}},
                                                  {"texture", {{"asset", "bundle:ui_icons.ab/Star"}}},
                                                  {"material", {{"asset", "bundle:ui_view.ab/tinted"}}}}}}}}}
                                  .dump());
    w.AddAsset("View", "Template", "view.prefab");
    // The colour is written as red, green, blue, alpha, two hex digits each: the last pair, 80, is
    // 128, hence the alpha of 128 / 255 checked below.
    w.AddEntry("tinted.mat", R"({"shader": "UI/Tint", "colors": {"_Color": "#FF000080"}, "floats": {"_Cutoff": 0.5},
                                 "textures": {"_MainTex": {"asset": "bundle:ui_icons.ab/star#Texture2D"}}})");
    w.AddAsset("tinted", "Material", "tinted.mat");
    std::string viewPath = dir.str() + "/ui_view.ab";
    w.Write(viewPath);

    Runtime rt;
    AssetBundle* view = AssetBundle::LoadFromFile(viewPath);
    auto* tmpl = view->LoadAsset<Template>("view");
    ASSERT_NE(tmpl, nullptr);
    // Loading the template succeeded with ui_icons.ab closed; its references are looked up only
    // when it is built.
    EXPECT_THROW(tmpl->Build(), std::runtime_error) << "ui_icons.ab is not open";

    AssetBundle* iconBundle = AssetBundle::LoadFromFile(icons);
    // The same template object now builds, so the failed attempt left nothing behind that blocks a
    // later one.
    GameObject* go = tmpl->Build();
    auto* holder = go->GetComponent<AssetHolder>();
    ASSERT_NE(holder, nullptr);
    // Comparing pointers shows that a reference yields the very object a direct load returns, not
    // a second copy.
    EXPECT_EQ(holder->sprite.Get(), iconBundle->LoadAsset<Sprite>("frame"));
    EXPECT_EQ(holder->texture.Get(), iconBundle->LoadAsset<Texture2D>("Star"));
    ASSERT_TRUE(holder->material);
    EXPECT_EQ(holder->material->shader(), "UI/Tint");
    EXPECT_FLOAT_EQ(holder->material->color().a, 128 / 255.0f);
    EXPECT_EQ(holder->material->GetFloat("_Cutoff"), 0.5f);
    // The material's "_MainTex" and the component's texture were named in different files and
    // letter case, yet meet in one object.
    EXPECT_EQ(holder->material->mainTexture(), holder->texture.Get());
}

// Equal input must give byte-equal archives, so nothing that varies between runs, such as the time
// of writing, may end up in the file.
TEST(ZipWriterTest, SameEntriesGiveSameBytes) {
    testsupport::TempDir dir;
    auto write = [&](const std::string& name) {
        ZipWriter z;
        z.Add("b.txt", std::string(5000, 'b'));
        z.Add("a.png", "stored", false);
        z.Write(dir.str() + "/" + name);
        return ReadAll(dir.str() + "/" + name);
    };
    std::string first = write("one.zip");
    EXPECT_EQ(first, write("two.zip"));
    EXPECT_LT(first.size(), 5000u) << "text is deflated";
    // No temporary file may remain beside the archive after Write.
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/one.zip.tmp"));
    ZipWriter twice;
    twice.Add("x", "1");
    // A repeated entry name is refused at Add, even with different content, so an archive never
    // holds two entries of one name.
    EXPECT_THROW(twice.Add("x", "2"), std::invalid_argument);
}

}  // namespace
