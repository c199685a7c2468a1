/*
 * Tests how the entry component starts the program: it loads the XML settings, fills the AppConst
 * values, sets the facade's main object and triggers one splash, or stops with a logged reason.
 * Most tests write a settings file, create the entry object, run a frame, and then compare the
 * log, AppConst, the facade and a splash counter. The counter depends on a command registered with
 * the facade, so a test that destroys the facade must register it again. Loads through a URL
 * finish after an unknown number of frames, so those tests step frames up to a limit.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ShellFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/mvc/SimpleCommand.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/SDKConst.h"
#include "host/shell/Main.h"

using lumen::AppConst;
using lumen::AppFacade;

namespace {
// The command is registered by type, so a test holds no instance to ask; the count is kept in a
// global instead.
int gSplashes = 0;
class CountSplash : public engine::mvc::SimpleCommand {
public:
    void Execute(const engine::mvc::INotification&) override { ++gSplashes; }
};

// Reads one JSON document per line. A missing file gives an empty list, which the callers' size
// check reports, and a malformed line throws and fails the test.
std::vector<nlohmann::json> AnalyticsRecord(const std::string& dataDir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir + "/analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}
}  // namespace

class MainTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The global outlives each test, so a count left by the one before must be cleared.
        gSplashes = 0;
        AppFacade::Instance()->RegisterCommand<CountSplash>(lumen::NotiConst::SPLASH);
    }
    // A first scene with the entry object, run for a frame so its start step runs.
    engine::GameObject* StartEntry() {
        auto* go = engine::GameObject::Create("Main");
        go->AddComponent<lumen::Main>();
        // One frame is enough for a start from a folder, and several tests check the outcome
        // straight after it. Behind a URL the callers go on running frames.
        Frames(1);
        return go;
    }
};

TEST_F(MainTest, ReadsTheSettingsAndStartsTheFacade) {
    WriteSettings(R"(<?xml version="1.0"?><root><group>
        <setting version="1.0.2" server="http://cfg/" appid="game.id" channel="store" /></group></root>)");
    engine::LogCapture log;
    auto* go = StartEntry();

    // Each search begins at the index the one before found, and the indices must rise strictly, so
    // the three messages have to appear in this order.
    int load = log.Find("Load Setting File...\n" + AppConst::SettingPath());
    int read = log.Find("Read Setting File...", load);
    int start = log.Find("Start Game...", read);
    EXPECT_TRUE(load >= 0 && read > load && start > read) << load << " " << read << " " << start;
    // Util.Log lines carry the time stamp before the text.
    EXPECT_NE(log.Texts()[load].find(": Load Setting File..."), std::string::npos);

    EXPECT_EQ(AppConst::AppVersion, "1.0.2");
    EXPECT_EQ(AppConst::ConfigURI, "http://cfg/");
    EXPECT_EQ(AppConst::AppID, "game.id");
    EXPECT_EQ(AppConst::AppChannel, "store");
    EXPECT_EQ(AppFacade::Instance()->MainObject(), go);
    EXPECT_EQ(gSplashes, 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::sleepTimeout(), -1);

    auto record = AnalyticsRecord(data());
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0]["event"], "init");
    // These settings give no analyticskey, so the record carries the default key;
    // AnalyticsKeyIsASetting covers the other case.
    EXPECT_EQ(record[0]["appKey"], "9E67D6B5F672E61F24606CBF007219B7");
    EXPECT_EQ(record[0]["channel"], lumen::Main::StoreChannel());
}

TEST_F(MainTest, SettingsDocumentsAndTheirValues) {
    struct Case {
        const char* name;
        const char* xml;
        // Nullable, because a missing attribute must end as no value at all: the second row
        // expects nullopt for the channel while its other three attributes are read.
        lumen::NullableText version, server, appid, channel;
    } cases[] = {
        {"the last setting wins",
         R"(<s><setting version="1" server="a/" appid="x" channel="c1"/><setting version="2" server="b/" appid="y" channel="c2"/></s>)",
         "2", "b/", "y", "c2"},
        {"a missing attribute is none", R"(<setting version="3" server="s/" appid="z"/>)", "3", "s/", "z", std::nullopt},
        {"a capital S is not read", R"(<s><Setting version="9" server="q/" appid="q" channel="q"/></s>)", "", "", "", ""},
        {"no setting element keeps the initial values", R"(<settings/>)", "", "", "", ""},
    };
    for (const auto& c : cases) {
        // AppConst is shared state. Without the reset, the rows that expect initial values would
        // still see "3", "s/" and "z" from the second row.
        AppConst::ResetToInitialValues();
        // ReadSetting is called directly on a component that belongs to no game object, so these
        // rows test the parsing alone, without the start step.
        lumen::Main main;
        main.ReadSetting(c.xml);
        EXPECT_EQ(AppConst::AppVersion, c.version) << c.name;
        EXPECT_EQ(AppConst::ConfigURI, c.server) << c.name;
        EXPECT_EQ(AppConst::AppID, c.appid) << c.name;
        EXPECT_EQ(AppConst::AppChannel, c.channel) << c.name;
    }
}

TEST_F(MainTest, WithoutChannelItStillStarts) {
    WriteSettings(R"(<setting version="1.0.0" server="http://cfg/" appid="id"/>)");
    StartEntry();
    EXPECT_FALSE(AppConst::AppChannel.has_value());
    EXPECT_NE(AppFacade::Instance()->MainObject(), nullptr);
    EXPECT_EQ(gSplashes, 1);
}

TEST_F(MainTest, MalformedXmlEndsTheTaskWithTheParserError) {
    // The inner setting element is never closed, so the end tag does not match. The version
    // attribute stands before the error, yet the start must still not go ahead.
    WriteSettings(R"(<settings><setting version="1.0.0"></settings>)");
    engine::LogCapture log;
    StartEntry();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not well-formed XML"));
    EXPECT_FALSE(log.Contains("Start Game..."));
    EXPECT_EQ(AppFacade::Instance()->MainObject(), nullptr);
    EXPECT_EQ(gSplashes, 0);
}

TEST_F(MainTest, MissingFileLogsThePathAndTheFailure) {
    // No settings file is written here, so the load itself fails.
    engine::LogCapture log;
    StartEntry();
    // The newline after the path belongs to the searched text: the path and the reason share one
    // log entry, and the next check looks for the reason in it.
    int fail = log.Find("Failed to Load Setting Xml: " + AppConst::SettingPath() + "\n");
    ASSERT_GE(fail, 0);
    EXPECT_NE(log.Texts()[fail].find("No such file"), std::string::npos) << log.Texts()[fail];
    EXPECT_FALSE(log.Contains("Read Setting File..."));
    EXPECT_EQ(AppFacade::Instance()->MainObject(), nullptr);
}

TEST_F(MainTest, AnalyticsKeyIsASetting) {
    WriteSettings(
        R"(<setting version="1" server="s/" appid="a" channel="c" analyticskey="0123456789ABCDEF0123456789ABCDEF"/>)");
    StartEntry();
    auto record = AnalyticsRecord(data());
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0]["appKey"], "0123456789ABCDEF0123456789ABCDEF");
}

TEST_F(MainTest, PackagedFilesBehindAUrl) {
    WriteSettings(R"(<setting version="7" server="s/" appid="a" channel="c"/>)");
    // The same folder as before, now given as a URL, so the file is fetched by a request instead
    // of being read directly.
    engine::Application::Configure(app(), "file://" + app() + "/StreamingAssets", data(), "ShellTest");
    StartEntry();
    // The request may finish in any later frame. The loop ends at the first splash, and the limit
    // of 500 turns a hang into a failed check.
    for (int i = 0; i < 500 && gSplashes == 0; ++i) Frames(1);
    EXPECT_EQ(AppConst::AppVersion, "7");
    EXPECT_EQ(gSplashes, 1);

    // A server that refuses: the path and the request's error, and no start.
    engine::mvc::Facade::DestroyInstance();
    // The new facade does not know the command. Without registering it again, the zero count at
    // the end would hold even if a splash were sent.
    gSplashes = 0;
    AppFacade::Instance()->RegisterCommand<CountSplash>(lumen::NotiConst::SPLASH);
    // Nothing is expected to listen on this local port, so the connection is refused without any
    // outside network.
    engine::Application::Configure(app(), "http://127.0.0.1:1/StreamingAssets", data(), "ShellTest");
    engine::LogCapture log;
    StartEntry();
    int fail = -1;
    for (int i = 0; i < 500 && fail < 0; ++i) {
        Frames(1);
        fail = log.Find("Failed to Load Setting Xml: http://127.0.0.1:1/StreamingAssets/Setting.xml\n");
    }
    ASSERT_GE(fail, 0);
    // The wording of the request's error is not fixed, so only the length is checked: the entry
    // must exceed the expected line by at least two characters.
    EXPECT_GT(log.Texts()[fail].size(),
              std::string("Failed to Load Setting Xml: http://127.0.0.1:1/StreamingAssets/Setting.xml\n").size() + 1);
    EXPECT_EQ(gSplashes, 0);
}

// A settings file is a small text: one past the cap is a failed load, read from a folder or
// through a URL, and the start goes no further.
TEST_F(MainTest, ASettingsFilePastTheCapIsAFailedLoad) {
    // The padding alone is as long as the cap, so with the element in front the file is too long
    // whatever the cap is. Spaces after the root element are legal XML, so only the size can make
    // this load fail.
    WriteSettings(R"(<setting version="1" server="http://cfg/" appid="a" channel="c"/>)" +
                  std::string(lumen::Main::MAX_SETTINGS_BYTES, ' '));
    for (bool url : {false, true}) {
        SCOPED_TRACE(url);
        if (url) {
            // The second round needs a fresh facade and the command registered on it again. The
            // counter needs no reset, since the first round must leave it at zero.
            engine::mvc::Facade::DestroyInstance();
            AppFacade::Instance()->RegisterCommand<CountSplash>(lumen::NotiConst::SPLASH);
            engine::Application::Configure(app(), "file://" + app() + "/StreamingAssets", data(), "ShellTest");
        }
        // A capture for each round, so the folder round's failure line cannot be taken for the URL
        // round's.
        engine::LogCapture log;
        StartEntry();
        int fail = -1;
        for (int i = 0; i < 500 && fail < 0; ++i) {
            fail = log.Find("Failed to Load Setting Xml: " + AppConst::SettingPath() + "\n");
            if (fail < 0) Frames(1);
        }
        ASSERT_GE(fail, 0);
        EXPECT_NE(log.Texts()[fail].find("more than " + std::to_string(lumen::Main::MAX_SETTINGS_BYTES) + " bytes"),
                  std::string::npos)
            << log.Texts()[fail];
        EXPECT_FALSE(log.Contains("Read Setting File..."));
        EXPECT_EQ(gSplashes, 0);
    }
}

TEST_F(MainTest, SecondEntryInAReloadedFirstSceneRemovesItsOwnObject) {
    WriteSettings(R"(<setting version="1.0.0" server="http://cfg/" appid="id" channel="c"/>)");
    // The Backdrop object has no part in the start; finding it later shows that the scene really
    // was loaded again.
    WriteFile(app() + "/Scenes/First.json",
              R"({"name": "First", "objects": [{"name": "Main", "components": [{"type": "Main"}]},
                                              {"name": "Backdrop"}]})");
    engine::SceneManager::SetScenes({"Scenes/First.json"});
    engine::SceneManager::LoadSceneNow(0);
    Frames(1);
    engine::Ref<engine::GameObject> first = AppFacade::Instance()->MainObject();
    ASSERT_TRUE(first);
    // A marker: if the second entry read the settings again, the version would go back to "1.0.0".
    AppConst::AppVersion = "changed-by-the-game";

    // Created only after the first start, so a "Load Setting File..." line in it could come only
    // from the second entry.
    engine::LogCapture log;
    engine::SceneManager::LoadScene(0);
    // Leaves frames for the requested load, for the second entry's start step and for the removal
    // of its object.
    Frames(3);
    EXPECT_TRUE(first);
    EXPECT_EQ(AppFacade::Instance()->MainObject(), first.Get());
    int mains = 0;
    // A count of 2 would mean the second entry's object stayed, and 0 that the first went away
    // with its scene.
    for (auto* root : runtime->roots()) mains += root->name() == "Main" ? 1 : 0;
    EXPECT_EQ(mains, 1);
    EXPECT_NE(engine::GameObject::Find("Backdrop"), nullptr) << "the reloaded scene is there";
    EXPECT_FALSE(log.Contains("Load Setting File..."));
    EXPECT_EQ(AppConst::AppVersion, "changed-by-the-game");
    EXPECT_EQ(gSplashes, 1);
}
