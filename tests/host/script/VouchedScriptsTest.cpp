// What the script loaders run when the package lists update keys: only script bundles and files
// whose bytes a signed list of the cache vouches for, checked once as they are read (a change to
// the file afterwards changes nothing that runs); a refused bundle gives way to the package's own
// copy. And the names the plain-file loader takes from its downloaded-scripts folder, which stay
// inside it with or without keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "ScriptFixture.h"
#include "engine/core/Ed25519.h"
#include "engine/core/Sha256Digest.h"
#include "host/core/LuaConst.h"
#include "host/script/LuaLoader.h"
#include "host/script/LuaResLoader.h"
#include "host/util/PackageKeys.h"
#include "host/util/SignedList.h"
#include "host/util/UpdateKeys.h"

namespace scripttest {
namespace {

namespace fs = std::filesystem;
using lumen::AppConst;
using lumen::LuaLoader;
using lumen::LuaResLoader;
using lumen::SignedList;

struct Key {
    engine::Ed25519::PublicKey pub;
    engine::Ed25519::SecretKey secret;
    Key() { engine::Ed25519::MakeKeyPair(pub, secret); }
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class VouchedScriptsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        lumen::PackageKeys::Forget();
    }
    void TearDown() override {
        ScriptTest::TearDown();
        lumen::PackageKeys::Forget();
    }
    void Trust(const Key& key) {
        WriteFile(AppDir() + "/StreamingAssets/" + lumen::UpdateKeys::FILE_NAME,
                  lumen::UpdateKeys::PublicLine(key.pub) + "\n");
        lumen::PackageKeys::Forget();
    }
    std::string Cached(const std::string& name) const { return AppConst::CachePath() + name; }
    // The cache's signed version list, vouching for the cached files `names` as they are now
    // (and for `extra`, name and bytes, as given).
    void SignList(const Key& key, const std::vector<std::string>& names,
                  const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        SignedList list;
        list.file = "version.txt";
        list.sha256 = engine::Sha256Digest::Of("");
        list.sequence = 1;
        for (const auto& name : names) list.entries.push_back({name, engine::Sha256Digest::Of(ReadAll(Cached(name)))});
        for (const auto& [name, bytes] : extra) list.entries.push_back({name, engine::Sha256Digest::Of(bytes)});
        WriteFile(Cached("version.txt.sig"), list.Signed({key.secret}));
    }
    // The package's archive, made by Python's zipfile, holding the named cached files as they are now.
    void Package(const std::vector<std::string>& names) {
        const std::string stage = mDir.str() + "/package";
        std::string args;
        for (const auto& name : names) {
            WriteFile(stage + "/" + name, ReadAll(Cached(name)));
            args += " " + name;
        }
        const std::string archive = AppDir() + "/StreamingAssets/abfile.zip";
        const std::string cmd = "cd '" + stage +
                                "' && python3 -c 'import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], \"w\") as z:\n"
                                "    [z.write(n) for n in sys.argv[2:]]' '" +
                                archive + "'" + args;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    void WriteScripts(const std::string& main, const std::string& login) {
        WriteBundle("luaconfig.ab", {{"LuaConfig", "lua64.ab\nlua64_view.ab\n"}});
        WriteBundle("lua64.ab", {{"main.lua.bytes", main}});
        WriteBundle("lua64_view.ab", {{"Login.lua.bytes", login}});
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& e : mLog.Entries())
            if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
        return errors;
    }
};

TEST_F(VouchedScriptsTest, OnlyVouchedBundlesRunAndARefusedOneGivesWayToThePackagedCopy) {
    Key key, other;
    struct Case {
        const char* what;
        bool tamper;         // lua64.ab changed after it was signed
        bool packaged;       // the package holds its own lua64.ab
        bool listed = true;  // the signed list names lua64.ab
        const Key* signer = nullptr;
        bool sideFile = true;
        std::string main;     // what main.lua reads as; empty: no bundle registered for it
        std::string refusal;  // the one error line holds this; empty: no error line
        bool removed = false;
    };
    const std::string cached = Cached("lua64.ab");
    const Case cases[] = {
        {"vouched", false, true, true, nullptr, true, "-- main v2", ""},
        {"tampered, packaged copy", true, true, true, nullptr, true, "-- main v1",
         "Refused script bundle " + cached + ": its SHA-256 is ", true},
        {"tampered, no packaged copy", true, false, true, nullptr, true, "",
         "Refused script bundle " + cached + ": its SHA-256 is ", true},
        {"not listed", false, true, false, nullptr, true, "-- main v1",
         "Refused script bundle " + cached +
             ": no signed list of the cache vouches for lua64.ab; the packaged copy runs instead"},
        {"signed by a key the package does not list", false, true, true, &other, true, "-- main v1",
         "version.txt.sig carries no valid signature by a key of this package)"},
        {"no side file", false, true, true, nullptr, false, "-- main v1",
         "no signed list of the cache vouches for it (version.txt.sig is missing); the packaged copy runs instead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(AppConst::CachePath());
        fs::remove(AppDir() + "/StreamingAssets/abfile.zip");
        Trust(key);
        WriteScripts("-- main v1", "-- login");
        if (c.packaged) Package({"luaconfig.ab", "lua64.ab", "lua64_view.ab"});
        WriteScripts("-- main v2", "-- login");
        std::vector<std::string> names = {"luaconfig.ab", "lua64_view.ab"};
        if (c.listed) names.push_back("lua64.ab");
        if (c.sideFile) SignList(c.signer ? *c.signer : key, names);
        if (c.tamper) WriteBundle("lua64.ab", {{"main.lua.bytes", "-- main evil"}});
        // Without a valid list the other bundles are refused too; their lines name their own files.
        mLog.Clear();
        LuaLoader loader;
        loader.AddBundles();
        EXPECT_EQ(loader.ReadFile("main.lua").value_or(""), c.main);
        auto errors = Errors();
        if (c.refusal.empty()) {
            EXPECT_EQ(errors, std::vector<std::string>{});
        } else {
            int lines = 0;
            for (const auto& e : errors) lines += e.find(cached) != std::string::npos;
            EXPECT_EQ(lines, 1);
            EXPECT_TRUE(LoggedError(c.refusal)) << ::testing::PrintToString(errors);
        }
        EXPECT_EQ(fs::exists(cached), !c.removed);
    }
}

TEST_F(VouchedScriptsTest, WhatRunsIsWhatWasCheckedWhateverTheFileBecomesLater) {
    Key key;
    Trust(key);
    WriteScripts("-- main vouched", "-- login vouched");
    SignList(key, {"luaconfig.ab", "lua64.ab", "lua64_view.ab"});
    LuaLoader loader;
    ASSERT_TRUE(loader.AddBundles());
    // Rewritten in place (the same file, not a new one renamed over it) after the check.
    const std::string vouched = ReadAll(Cached("lua64_view.ab"));
    WriteBundle("lua64.ab", {{"main.lua.bytes", "-- main evil"}});
    {
        engine::BundleWriter w;
        w.AddEntry("Login.lua.bytes", "-- login evil");
        w.AddAsset("Login.lua.bytes", "TextAsset", "Login.lua.bytes");
        w.Write(mDir.str() + "/evil.ab");
        std::string evil = ReadAll(mDir.str() + "/evil.ab");
        std::fstream f(Cached("lua64_view.ab"), std::ios::in | std::ios::out | std::ios::binary);
        f.write(evil.data(), static_cast<std::streamsize>(evil.size()));
    }
    EXPECT_EQ(loader.ReadFile("main.lua"), "-- main vouched");
    EXPECT_EQ(loader.ReadFile("View/Login.lua"), "-- login vouched");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(VouchedScriptsTest, ARefusedConfigListWithoutAPackagedCopyStartsNothing) {
    Key key;
    Trust(key);
    WriteScripts("-- main", "-- login");
    SignList(key, {"lua64.ab", "lua64_view.ab"}, {{"luaconfig.ab", "something else"}});
    LuaLoader loader;
    EXPECT_FALSE(loader.AddBundles());
    EXPECT_TRUE(LoggedError("Refused script bundle " + Cached("luaconfig.ab") + ": its SHA-256 is "));
    EXPECT_TRUE(LoggedError("Cannot start the scripts: luaconfig.ab is refused"));
    EXPECT_EQ(loader.searchBundleCount(), 0u);
}

class DownloadedNamesTest : public VouchedScriptsTest {};

TEST_F(DownloadedNamesTest, NamesThatWouldLeaveTheFolderAreRefusedAndLookedForNowhereElse) {
    const std::string folder = lumen::LuaConst::luaResDir();
    const std::string outside = mDir.str() + "/outside";
    WriteFile(folder + "/ui/main.lua", "return 'inside'");
    WriteFile(outside + "/secret.lua", "return 'outside'");
    WriteFile(mDir.str() + "/data/Android/secret.lua", "return 'next door'");
    // The built-in resources hold the same names: a refused name must not find them either.
    WriteFile(AppDir() + "/Resources/Lua/secret.lua.txt", "return 'built in'");
    fs::create_directories(folder + "/links");
    fs::create_symlink(outside + "/secret.lua", folder + "/links/file.lua");
    fs::create_symlink(outside, folder + "/links/folder");
    fs::create_symlink(folder + "/ui/main.lua", folder + "/links/inside.lua");

    struct Case {
        std::string name;
        std::string read;  // empty: nothing
        std::string why;   // the warning holds this; empty: no warning
    };
    const Case cases[] = {
        {"ui/main", "return 'inside'", ""},
        {"ui/./main.lua", "return 'inside'", ""},
        {folder + "/ui/main.lua", "return 'inside'", ""},  // rooted inside: as it is
        {"links/inside", "return 'inside'", ""},           // a link that stays inside
        {"../secret", "", "has a \"..\" part"},
        {"ui/../../secret", "", "has a \"..\" part"},
        {"ui\\..\\..\\secret", "", "has a \"..\" part"},
        {outside + "/secret.lua", "", "is rooted outside the downloaded-scripts folder"},
        {folder + "/../secret.lua", "", "has a \"..\" part"},
        {folder + "-next/secret.lua", "", "is rooted outside the downloaded-scripts folder"},
        {"\\secret", "", "is rooted outside the downloaded-scripts folder"},
        {"C:secret", "", "names a drive"},
        {std::string("ui/main.lua\0/../../secret", sizeof("ui/main.lua\0/../../secret") - 1), "", "holds a NUL byte"},
        {"links/file", "", "a link leads it out of the downloaded-scripts folder"},
        {"links/folder/secret", "", "a link leads it out of the downloaded-scripts folder"},
    };
    LuaResLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mLog.Clear();
        EXPECT_EQ(loader.ReadFile(c.name).value_or(""), c.read);
        int warnings = 0;
        for (const auto& e : mLog.Entries()) warnings += e.level == engine::LogLevel::Warning;
        EXPECT_EQ(warnings, c.why.empty() ? 0 : 1);
        if (!c.why.empty()) {
            EXPECT_TRUE(mLog.Contains(engine::LogLevel::Warning, c.why)) << ::testing::PrintToString(mLog.Texts());
        }
    }
    // A plain name that is not downloaded still finds the built-in resource.
    EXPECT_EQ(loader.ReadFile("secret"), "return 'built in'");
}

TEST_F(DownloadedNamesTest, WithUpdateKeysADownloadedScriptRunsOnlyAsASignedListVouchesForIt) {
    Key key;
    Trust(key);
    const std::string folder = lumen::LuaConst::luaResDir();
    WriteFile(folder + "/ui/main.lua", "return 'vouched'");
    WriteFile(folder + "/ui/other.lua", "return 'changed'");
    WriteFile(folder + "/ui/stray.lua", "return 'stray'");
    WriteFile(AppDir() + "/Resources/Lua/ui/other.lua.txt", "return 'built in'");
    fs::create_directories(AppConst::CachePath());
    SignList(key, {}, {{"ui/main.lua", "return 'vouched'"}, {"ui/other.lua", "return 'as signed'"}});

    LuaResLoader loader;
    EXPECT_EQ(loader.ReadFile("ui/main"), "return 'vouched'");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // Refused, it gives way to the package's own resource.
    EXPECT_EQ(loader.ReadFile("ui/other"), "return 'built in'");
    EXPECT_TRUE(LoggedError("Refused downloaded script " + folder + "/ui/other.lua: its SHA-256 is "));
    EXPECT_FALSE(loader.ReadFile("ui/stray"));
    EXPECT_TRUE(LoggedError("Refused downloaded script " + folder +
                            "/ui/stray.lua: no signed list of the cache vouches for ui/stray.lua"));
    EXPECT_EQ(Errors().size(), 2u);
}

}  // namespace
}  // namespace scripttest
