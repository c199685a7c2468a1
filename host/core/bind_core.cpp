// Script bindings of the host core: constants, the facades, the settings store, the manager base.
#include "engine/lua/Lua.h"
#include "engine/mvc/Facade.h"
#include "host/core/AppConst.h"
#include "host/core/AppFacade.h"
#include "host/core/GameConfig.h"
#include "host/core/Manager.h"

namespace lumen {

// Hands the constants, both facades, the settings store and the manager base to the script binder.
// CORE_MODULE passes this function on by address, and its file declares the function by hand, so a
// changed signature has to change there too. Each class is one chain in which a Doc call describes
// the class or member named just before it, so the two must move together; overloads without a Doc
// follow the documented one. Start-up values that scripts may write are bound by address and fixed
// names through a getter, while AppFacade builds on the Facade bound ahead of it.
void BindShell(engine::lua::LuaBinder& b) {
    using V = engine::lua::LuaParamNames;
    using engine::mvc::Facade;

    // Turns a fixed string into the getter that StaticReadOnly takes, which gives scripts nothing
    // to assign to. The inner lambda captures by reference, and such a capture of a reference
    // parameter refers to the string itself, so the getter still works after this call has
    // returned. The string must outlive the binding, though: what is passed in has to be a
    // std::string with static storage, because a literal or char array would be converted to a
    // temporary that is gone by the first read. Each read returns a copy.
    auto constant = [](const std::string& value) { return [&value] { return value; }; };
    b.Class<AppConst>("AppConst")
        .Doc("The application's constants, start-up values and storage locations, all static.")
        .Constructor<>()
        .Doc("Makes an AppConst instance; it carries nothing, every member is static.")
        .StaticProperty("OS", &AppConst::OS)
        .Doc("Platform folder name on the resource server; \"android\" unless a script changes it.")
        .StaticProperty("AppVersion", &AppConst::AppVersion)
        .Doc("Application version from the settings file; part of the cache folder and config path.")
        .StaticProperty("AppID", &AppConst::AppID)
        .Doc("Application id from the settings file's \"appid\" attribute; read only by scripts.")
        .StaticProperty("AppChannel", &AppConst::AppChannel)
        .Doc("Distribution channel from the settings file's \"channel\" attribute.")
        .StaticProperty("ConfigURI", &AppConst::ConfigURI)
        .Doc("Server base URL from the settings file; ends in \"/\" and is joined to AppVersion.")
        .StaticProperty("AssetURI", &AppConst::AssetURI)
        .Doc("Resource server base URL from the server configuration's URL_RESOURCES_SERVER.")
        .StaticProperty("IsVerify", &AppConst::IsVerify)
        .Doc("True when the server configuration's IS_VERIFY is 1; false by default.")
        .StaticProperty("IsShowUpdata", &AppConst::IsShowUpdata)
        .Doc("Whether the download step shows its progress; IS_SHOWUPDATA, true by default.")
        .StaticProperty("IsShowMessageBox", &AppConst::IsShowMessageBox)
        .Doc("Whether the version check asks before a download; IS_SHOWMESSAGEBOX, true by default.")
        .StaticProperty("Vtime", &AppConst::Vtime)
        .Doc("A free text for the scripts; the host never sets or reads it.")
        .StaticProperty("Pay_ip", &AppConst::Pay_ip)
        .Doc("Payment server address from the server configuration's PAY_IP.")
        .StaticReadOnly("AppName", constant(AppConst::AppName))
        .Doc("The application's name, \"Lumen\".")
        .StaticReadOnly("AppPrefix", constant(AppConst::AppPrefix))
        .Doc("The application's prefix, \"Lumen_\".")
        .StaticReadOnly("VerionName", constant(AppConst::VerionName))
        .Doc("File name of the resource version list, \"version.txt\".")
        .StaticReadOnly("PatchName", constant(AppConst::PatchName))
        .Doc("File name of the patch version list, \"pversion.txt\".")
        .StaticReadOnly("PatchAsset", constant(AppConst::PatchAsset))
        .Doc("Name of the patch bundle that holds placeholder images, \"patch.ab\".")
        .StaticReadOnly("AssetRoot", constant(AppConst::AssetRoot))
        .Doc("Root of asset paths inside bundles, \"Assets/Lumen/Assets/\".")
        .StaticReadOnly("CachePath", &AppConst::CachePath)
        .Doc("Cache folder of this version: persistent data folder + \"/cache/\" + AppVersion + \"/\".")
        .StaticReadOnly("DataPath", &AppConst::DataPath)
        .Doc("Persistent data folder + \"/data/\".")
        .StaticReadOnly("SettingPath", &AppConst::SettingPath)
        .Doc("Path of the packaged settings file, \"Setting.xml\" in the packaged files.")
        .StaticReadOnly("ABZipPath", &AppConst::ABZipPath)
        .Doc("Path of the packaged archive, \"abfile.zip\" in the packaged files.")
        .StaticReadOnly("ConfigPath", &AppConst::ConfigPath)
        .Doc("URL of the server configuration: ConfigURI + AppVersion + \"/config.txt\".")
        .StaticReadOnly("AssetPath", &AppConst::AssetPath)
        .Doc("Base URL of downloadable resources: AssetURI + OS + \"/\".")
        .StaticReadOnly("Is32Bit", [] { return AppConst::Is32Bit(); })
        .Doc("True in a 32-bit process; logs the word size it found on every read.");

    // The framework's facade, in the framework's module.
    b.Class<Facade>("MVC.Facade")
        .Doc("The framework's facade: sends notifications and keeps commands, mediators and proxies.")
        .Method(
            "SendNotification", [](Facade& f, const std::string& name) { f.SendNotification(name); }, V{"name"})
        .Doc("Sends a notification by name, with an optional body and type, and runs its handlers at once.")
        .Method(
            "SendNotification",
            [](Facade& f, const std::string& name, std::any body) { f.SendNotification(name, std::move(body)); },
            V{"name", "body"})
        .Method(
            "SendNotification",
            [](Facade& f, const std::string& name, std::any body, const std::string& type) {
                // The body comes in by value as std::any, so the lambda owns it and can move it on
                // instead of copying what it holds. A default argument is not part of a function's
                // type, so each number of arguments a script may pass gets its own lambda; one
                // more optional argument would need another overload and another name in V.
                f.SendNotification(name, std::move(body), type);
            },
            V{"name", "body", "type"})
        .Method("HasCommand", &Facade::HasCommand, V{"name"})
        .Doc("True when a command is registered under the notification name.")
        .Method("RemoveCommand", &Facade::RemoveCommand, V{"name"})
        .Doc("Removes the command registered under the notification name, if any.")
        .Method("HasMediator", &Facade::HasMediator, V{"name"})
        .Doc("True when a mediator is registered under the name.")
        .Method(
            "RemoveMediator", [](Facade& f, const std::string& name) { f.RemoveMediator(name); }, V{"name"})
        .Doc("Removes the mediator registered under the name, if any.")
        .Method("HasProxy", &Facade::HasProxy, V{"name"})
        .Doc("True when a proxy is registered under the name.")
        .Method(
            "RemoveProxy", [](Facade& f, const std::string& name) { f.RemoveProxy(name); }, V{"name"})
        .Doc("Removes the proxy registered under the name, if any.");

    // Base<Facade> gives AppFacade the notification and registry methods bound above, so a script
    // can call SendNotification on Instance without this chain listing it again. Only the address
    // of Instance is taken here, so binding does not by itself create the facade. The chain binds
    // no constructor, which leaves Instance as the way it offers scripts to get one.
    b.Class<AppFacade>("AppFacade")
        .Doc("The application's one facade; holds the main object and the managers on it.")
        .Base<Facade>()
        .StaticReadOnly("Instance", &AppFacade::Instance)
        .Doc("The one facade, created on first use.")
        .ReadOnly("MainObject", &AppFacade::MainObject)
        .Doc("The scene object that carries every manager; nil until Startup has run.")
        .Method("Startup", &AppFacade::Startup, V{"main"})
        .Doc("Stores the main object and sends \"Splash\", which starts the start-up chain.");

    // Set and Add are overloaded, so a plain &GameConfig::Set would be ambiguous; each static_cast
    // names the exact signature wanted and stops compiling if that signature changes. The Get
    // functions need no cast. Values are kept as text whatever Add was given: Add("a", true)
    // stores "True", which GetBool reads as true because it is not one of the false words, while
    // GetInt answers 0 because it is not a number.
    b.Class<GameConfig>("GameConfig")
        .Doc("A process-wide store of text settings from the server configuration and scripts.")
        .Static("Set", static_cast<void (*)(const std::string&)>(&GameConfig::Set), V{"_line"})
        .Doc("Stores key=value lines (a text split at line feeds, or an array); spaces are dropped.")
        .Static("Set", static_cast<void (*)(const std::vector<std::string>&)>(&GameConfig::Set), V{"_line"})
        .Static("Add", static_cast<void (*)(const std::string&, const std::string&)>(&GameConfig::Add), V{"_key", "_value"})
        .Doc("Stores a text, number or boolean (\"True\"/\"False\") under the key, replacing any value.")
        .Static("Add", static_cast<void (*)(const std::string&, double)>(&GameConfig::Add), V{"_key", "_value"})
        .Static("Add", static_cast<void (*)(const std::string&, bool)>(&GameConfig::Add), V{"_key", "_value"})
        .Static("Get", &GameConfig::Get, V{"_key"})
        .Doc("The text stored under the key; empty text when the key is absent.")
        .Static("GetInt", &GameConfig::GetInt, V{"_key"})
        .Doc("The key's value as a whole number; 0 when absent or not a number.")
        .Static("GetFloat", &GameConfig::GetFloat, V{"_key"})
        .Doc("The key's value as a number; 0 when absent or not a number.")
        .Static("GetBool", &GameConfig::GetBool, V{"_key"})
        .Doc("False when absent, empty, \"false\", \"no\", \"null\" or \"nil\" in any case; true otherwise.");

    // Like AppFacade, this class gets no constructor here. Initialize is bound on the base so that
    // a script can call it on a manager without knowing which one it holds.
    b.Class<Manager>("Manager")
        .Doc("The base of every manager component on the main object.")
        .Base<engine::Behaviour>()
        .Method("Initialize", &Manager::Initialize)
        .Doc("Prepares the manager; the base does nothing, each manager adds its own step.");
}

}  // namespace lumen
