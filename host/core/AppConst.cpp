/*
 * Joins storage and remote locations from the platform's folders and the start-up variables at the
 * moment of the call, so later changes to those variables show in the next result.
 */
#include "host/core/AppConst.h"

#include "engine/core/Application.h"
#include "host/core/UtilLog.h"

namespace lumen {

std::string AppConst::CachePath() {
    return engine::Application::persistentDataPath() + "/cache/" + TextOf(AppVersion) + "/";
}
std::string AppConst::DataPath() { return engine::Application::persistentDataPath() + "/data/"; }
std::string AppConst::SettingPath() { return engine::Application::streamingAssetsPath() + "/Setting.xml"; }
std::string AppConst::ABZipPath() { return engine::Application::streamingAssetsPath() + "/abfile.zip"; }
// No separator is added after the URI, so it must end in one: "base/" with version "1.0.0" gives
// "base/1.0.0/config.txt".
std::string AppConst::ConfigPath() { return TextOf(ConfigURI) + TextOf(AppVersion) + "/config.txt"; }
std::string AppConst::AssetPath() { return TextOf(AssetURI) + TextOf(OS) + "/"; }

// The size is a parameter, so every branch can be reached on one machine. An unknown size counts
// as 32 bit.
bool AppConst::Is32BitFor(size_t pointerSize) {
    if (pointerSize == 4) {
        Util::Log("System is 32 bit");
        return true;
    }
    if (pointerSize == 8) {
        Util::Log("System is 64 bit");
        return false;
    }
    Util::Log("System is unknow bit");
    return true;
}

bool AppConst::Is32Bit() { return Is32BitFor(sizeof(void*)); }

void AppConst::ResetToInitialValues() {
    OS = std::string("android");
    AppVersion = AppID = AppChannel = ConfigURI = AssetURI = std::string();
    IsVerify = false;
    IsShowUpdata = true;
    IsShowMessageBox = true;
    Vtime = Pay_ip = std::string();
}

}  // namespace lumen
