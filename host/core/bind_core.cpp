// Script bindings of the host core: constants, the facades, the settings store, the manager base.
#include "engine/lua/Lua.h"
#include "engine/mvc/Facade.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/GameConfig.h"
#include "host/core/Manager.h"
#include "host/core/CoreBindings.h"

namespace lumen {

namespace {

void BindShell(engine::lua::LuaBinder& b) {
    using V = std::vector<std::string>;
    using engine::mvc::Facade;

    auto constant = [](const std::string& value) { return [&value] { return value; }; };
    b.Class<AppConst>("AppConst")
        .Constructor<>()
        .StaticProperty("OS", &AppConst::OS)
        .StaticProperty("AppVersion", &AppConst::AppVersion)
        .StaticProperty("AppID", &AppConst::AppID)
        .StaticProperty("AppChannel", &AppConst::AppChannel)
        .StaticProperty("ConfigURI", &AppConst::ConfigURI)
        .StaticProperty("AssetURI", &AppConst::AssetURI)
        .StaticProperty("IsVerify", &AppConst::IsVerify)
        .StaticProperty("IsShowUpdata", &AppConst::IsShowUpdata)
        .StaticProperty("IsShowMessageBox", &AppConst::IsShowMessageBox)
        .StaticProperty("Vtime", &AppConst::Vtime)
        .StaticProperty("Pay_ip", &AppConst::Pay_ip)
        .StaticReadOnly("AppName", constant(AppConst::AppName))
        .StaticReadOnly("AppPrefix", constant(AppConst::AppPrefix))
        .StaticReadOnly("VerionName", constant(AppConst::VerionName))
        .StaticReadOnly("PatchName", constant(AppConst::PatchName))
        .StaticReadOnly("PatchAsset", constant(AppConst::PatchAsset))
        .StaticReadOnly("AssetRoot", constant(AppConst::AssetRoot))
        .StaticReadOnly("CachePath", &AppConst::CachePath)
        .StaticReadOnly("DataPath", &AppConst::DataPath)
        .StaticReadOnly("SettingPath", &AppConst::SettingPath)
        .StaticReadOnly("ABZipPath", &AppConst::ABZipPath)
        .StaticReadOnly("ConfigPath", &AppConst::ConfigPath)
        .StaticReadOnly("AssetPath", &AppConst::AssetPath)
        .StaticReadOnly("Is32Bit", [] { return AppConst::Is32Bit(); });

    // The framework's facade, in the framework's module.
    b.Class<Facade>("MVC.Facade")
        .Method("SendNotification", [](Facade& f, const std::string& name) { f.SendNotification(name); }, V{"name"})
        .Method("SendNotification", [](Facade& f, const std::string& name, std::any body) { f.SendNotification(name, std::move(body)); },
                V{"name", "body"})
        .Method("SendNotification",
                [](Facade& f, const std::string& name, std::any body, const std::string& type) {
                    f.SendNotification(name, std::move(body), type);
                },
                V{"name", "body", "type"})
        .Method("HasCommand", &Facade::HasCommand, V{"name"})
        .Method("RemoveCommand", &Facade::RemoveCommand, V{"name"})
        .Method("HasMediator", &Facade::HasMediator, V{"name"})
        .Method("RemoveMediator", [](Facade& f, const std::string& name) { f.RemoveMediator(name); }, V{"name"})
        .Method("HasProxy", &Facade::HasProxy, V{"name"})
        .Method("RemoveProxy", [](Facade& f, const std::string& name) { f.RemoveProxy(name); }, V{"name"});

    b.Class<AppFacade>("AppFacade")
        .Base<Facade>()
        .StaticReadOnly("Instance", &AppFacade::Instance)
        .ReadOnly("MainObject", &AppFacade::MainObject)
        .Method("Startup", &AppFacade::Startup, V{"main"});

    b.Class<GameConfig>("GameConfig")
        .Static("Set", static_cast<void (*)(const std::string&)>(&GameConfig::Set), V{"_line"})
        .Static("Set", static_cast<void (*)(const std::vector<std::string>&)>(&GameConfig::Set), V{"_line"})
        .Static("Add", static_cast<void (*)(const std::string&, const std::string&)>(&GameConfig::Add), V{"_key", "_value"})
        .Static("Add", static_cast<void (*)(const std::string&, double)>(&GameConfig::Add), V{"_key", "_value"})
        .Static("Add", static_cast<void (*)(const std::string&, bool)>(&GameConfig::Add), V{"_key", "_value"})
        .Static("Get", &GameConfig::Get, V{"_key"})
        .Static("GetInt", &GameConfig::GetInt, V{"_key"})
        .Static("GetFloat", &GameConfig::GetFloat, V{"_key"})
        .Static("GetBool", &GameConfig::GetBool, V{"_key"});

    b.Class<Manager>("Manager").Base<engine::Behaviour>().Method("Initialize", &Manager::Initialize);
}

}  // namespace

void RegisterCoreBindings() { engine::lua::LuaBindings::Add("Core", &BindShell); }

}  // namespace lumen
