// platform: the bridge between the scripts and the app's native activity (login, binding, data
// upload, help, store purchases, adverts) and the payment server's order and verification
// requests. Outcomes reach the scripts as "kind|payload" messages through sdkmanager.onmessage.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Co.h"
#include "engine/core/Ref.h"
#include "engine/native/NativeObject.h"
#include "engine/native/NativeReceiver.h"
#include "engine/net/WebRequest.h"

namespace lumen {

class SDKClient : public engine::Behaviour, public engine::native::NativeReceiver {
public:
    static inline const std::string GO_NAME = "SDKClient";
    static inline const std::string LUA_RECEIVER = "sdkmanager";
    static inline const std::string LUA_METHOD = "onmessage";
    // Answers of the payment server are a word or a number; a longer body is cut off as an error.
    static constexpr size_t MAX_RESPONSE_BYTES = 64 * 1024;
    // Purchase data is a store receipt; anything longer is refused unsent.
    static constexpr size_t MAX_PURCHASE_DATA_BYTES = 64 * 1024;

    // The single bridge; the first call makes its scene object, kept across scene loads.
    static SDKClient* GetInstance();

    void Login(int param);
    void Logout();
    void Bind(int param);
    void Upload(const std::string& param);
    void ShowHelp();
    void Purchase(const std::string& param);
    // `type` is not passed on: the activity's method takes the data alone.
    void SetData(const std::string& param, int type);
    void CopyTextToClipboard(const std::string& text);
    void PlayAD(int type, const std::string& key);

    // "userid,serverid,uid,platformid,channel,orderid" posted to `url`; answers
    // "GENERATE_ORDER|orderid,<order number>" or "GENERATE_ORDER_FAILED|orderid".
    void GenerateOrder(const std::string& url, const std::string& param);
    // The purchase data (a JSON object) posted member by member to `url`; answers
    // "VERIFY_SUCCEED|data" on "0", "VERIFY_FAILED|1#data" on "1", "VERIFY_FAILED|0#answer" else.
    void Verify(const std::string& url, const std::string& param);

    // Logs the message and hands its kind and payload (the pieces before and between the first
    // two "|") to sdkmanager.onmessage. A message without "|" goes no further.
    void OnMessage(const std::string& param);
    // Native delivery: only the bridge itself takes "OnMessage" for its object.
    bool OnNativeMessage(const std::string& method, const std::string& message) override;

    void Initialize();
    void CallActivity(const std::string& method, const engine::native::NativeArgs& args);
    bool HasActivity() const { return static_cast<bool>(mAndroidJO); }

    void OnDestroy() override;

private:
    engine::Co RequestPurchase(std::string url, std::string param);
    // Posts the form; `callback` gets (true, body) or (false, error text). The verification logs
    // the outcome here, the order request logs its own lines.
    engine::Co Request(std::string url, engine::net::WebForm form, std::function<void(bool, std::string)> callback,
                       bool logOutcome);
    // Posted, so a message the bridge makes at once still reaches the scripts on a later frame.
    static void Deliver(const std::string& message);

    std::shared_ptr<engine::native::NativeObject> mAndroidJO;
    static engine::Ref<SDKClient> mInstance;
};

}  // namespace lumen
