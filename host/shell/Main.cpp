/*
 * Boots the game in stages from the first scene's component. Start launches the LoadSetting
 * coroutine, which obtains the settings text through a web request or from disk, passes it to
 * ReadSetting to fill the static AppConst and SDKConst fields, and then calls Startup. That order
 * matters because Startup reads the analytics key the settings may have replaced. A failed load is
 * logged and ends the coroutine, so the facade is not started.
 */
#include "host/shell/Main.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/WebRequest.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/NotiConst.h"
#include "host/core/SDKConst.h"
#include "host/core/UtilLog.h"
#include "host/platform/TDClient.h"
#include "host/shell/PreloadCommand.h"
#include "host/shell/SplashCommand.h"
#include "host/shell/StartupCommand.h"

#ifndef LUMEN_STORE_CHANNEL
// Applies unless the build defines the macro itself; StoreChannel returns it as a C string, so a
// replacement must be a quoted literal.
#define LUMEN_STORE_CHANNEL "GooglePlay"
#endif

namespace lumen {
namespace {

constexpr int NEVER_SLEEP = -1;

std::string ReadAllBytes(const std::string& path, uint64_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("Could not read file: ") + std::strerror(errno));
    std::error_code ec;
    // Checked before reading so an oversized file is not pulled into memory; exactly `limit` bytes
    // still passes. The error_code overload reports a failed size query without throwing.
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > limit)
        throw std::runtime_error("Could not read file: more than " + std::to_string(limit) + " bytes");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error(std::string("Could not read file: ") + std::strerror(errno));
    return ss.str();
}

// Keeps a missing attribute (nullopt) distinct from one that is present but empty ("").
NullableText Attr(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    return std::string(a.value());
}

// Every element named exactly "setting", at any depth, in document order.
void VisitSettings(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "setting") == 0) {
            // All four fields are overwritten for each element, so the last one visited wins as a
            // whole: if a first element has version="1" and a second has only a server, AppVersion
            // ends up null.
            AppConst::AppVersion = Attr(child, "version");
            AppConst::ConfigURI = Attr(child, "server");
            AppConst::AppID = Attr(child, "appid");
            AppConst::AppChannel = Attr(child, "channel");
            // The analytics key is a setting too; without the attribute the built-in key stays.
            if (auto key = Attr(child, "analyticskey")) SDKConst::TD_GAME_KEY = *key;
        }
        // Descends into setting elements too, so a nested one is applied after its parent and
        // overrides it.
        VisitSettings(child);
    }
}

}  // namespace

const char* Main::StoreChannel() { return LUMEN_STORE_CHANNEL; }

// The shell module's registration hands this to the facade as a callback, which is why it is
// static and takes the facade as a parameter.
void Main::RegisterCommands(AppFacade* facade) {
    facade->RegisterCommand<SplashCommand>(NotiConst::SPLASH);
    facade->RegisterCommand<PreloadCommand>(NotiConst::PRELOAD);
    facade->RegisterCommand<StartupCommand>(NotiConst::STARTUP);
}

void Main::Start() {
    if (AppFacade::Instance()->MainObject()) {
        // A reloaded first scene: the first start's facade and managers stay in charge.
        engine::Destroy(gameObject());
        return;
    }
    engine::Application::SetSleepTimeout(NEVER_SLEEP);
    engine::Application::SetTargetFrameRate(AppConst::GameFrameRate);
    StartCoroutine(LoadSetting());
}

engine::Co Main::LoadSetting() {
    std::string path = AppConst::SettingPath();
    Util::Log("Load Setting File...\n" + path);
    std::string bytes;
    if (path.find("://") != std::string::npos) {
        // The packaged files are behind a URL (on the phone, or file:// here).
        auto request = engine::net::WebRequest::Get(path);
        request->SetMaxBytes(MAX_SETTINGS_BYTES);
        // The coroutine suspends here, so Start returns before the settings have been read.
        co_await request->SendWebRequest();
        if (request->isNetworkError() || request->isHttpError()) {
            Util::Log("Failed to Load Setting Xml: " + path + "\n" + request->error());
            co_return;
        }
        bytes = request->text();
    } else {
        try {
            bytes = ReadAllBytes(path, MAX_SETTINGS_BYTES);
        } catch (const std::exception& e) {
            Util::Log("Failed to Load Setting Xml: " + path + "\n" + e.what());
            co_return;
        }
    }
    ReadSetting(bytes);
    Startup();
}

void Main::ReadSetting(const std::string& bytes) {
    Util::Log("Read Setting File...");
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    // An empty buffer also lands here, since pugixml reports a missing document element. The throw
    // leaves LoadSetting before it reaches Startup. Well-formed XML without a setting element
    // passes and changes nothing.
    if (!result)
        throw std::runtime_error(std::string("Setting.xml is not well-formed XML: ") + result.description() + " at offset " +
                                 std::to_string(result.offset));
    VisitSettings(doc);
}

void Main::Startup() {
    Util::Log("Start Game...");
    TDClient::Init(SDKConst::TD_GAME_KEY, StoreChannel());
    AppFacade::Instance()->Startup(gameObject());
}

}  // namespace lumen
