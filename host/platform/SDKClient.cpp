/*
 * Carries script requests to the native activity and to the payment server, and brings the
 * outcomes back as messages. Activity calls go through CallActivity. GenerateOrder and Verify
 * check their input, then post a form through the shared Request coroutine. Answers go to
 * OnMessage, which calls the script receiver; refusals made before any request go through Deliver
 * and come back by way of OnNativeMessage. mInstance names the one component that accepts those
 * native messages.
 */
#include "host/platform/SDKClient.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/native/NativeClass.h"
#include "engine/native/NativeMessages.h"
#include "host/core/UtilLog.h"
#include "host/platform/SDKLogText.h"
#include "host/util/UtilScript.h"

namespace lumen {

engine::Ref<SDKClient> SDKClient::mInstance;

namespace {

using engine::native::NativeArgs;

// Keeps empty pieces: "a||b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result has at least one element.
std::vector<std::string> SplitOn(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// Only the payment server's own protocols: a file: URL holding "0" would verify any purchase.
bool IsHttpUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// A member's value as a form field: texts as they stand, everything else as its JSON text.
std::string FieldText(const nlohmann::ordered_json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Compact JSON: 5 becomes "5", true becomes "true", and an object stays one line of JSON. The
    // replace handler puts a substitute character for invalid UTF-8 instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

// Initialize runs once for each object made here. OnDestroy clears mInstance, so a call after the
// bridge is destroyed builds a new one.
SDKClient* SDKClient::GetInstance() {
    if (!mInstance) {
        engine::GameObject* go = engine::GameObject::Create(GO_NAME);
        engine::DontDestroyOnLoad(go);
        SDKClient* client = go->AddComponent<SDKClient>();
        mInstance = client;
        client->Initialize();
    }
    return mInstance.Get();
}

void SDKClient::Initialize() {
    mAndroidJO = engine::native::NativeClass(engine::native::NativeClass::PLAYER_CLASS)
                     .GetStatic(engine::native::NativeClass::CURRENT_ACTIVITY);
}

// Without an activity object the call is logged and dropped, so the wrappers below need no check
// of their own.
void SDKClient::CallActivity(const std::string& method, const NativeArgs& args) {
    if (!mAndroidJO) {
        Util::Log("Android Jave Object = NULL!!");
        return;
    }
    mAndroidJO->Call(method, args);
}

void SDKClient::Login(int param) { CallActivity("login", {int32_t(param)}); }
void SDKClient::Logout() { CallActivity("logout", {}); }
void SDKClient::Bind(int param) { CallActivity("bind", {int32_t(param)}); }
void SDKClient::Upload(const std::string& param) { CallActivity("upload", {param}); }
void SDKClient::ShowHelp() { CallActivity("showHelp", {}); }
void SDKClient::Purchase(const std::string& param) { CallActivity("purchase", {param}); }
void SDKClient::SetData(const std::string& param, int type) { CallActivity("setData", {param}); }
void SDKClient::CopyTextToClipboard(const std::string& text) { CallActivity("copyTextToClipboard", {text}); }
void SDKClient::PlayAD(int type, const std::string& key) { CallActivity("playAD", {int32_t(type), key}); }

void SDKClient::OnMessage(const std::string& param) {
    Util::Log("OnMessage:" + SDKLogText::Redact(param));
    // Only "|" separates here, so "GENERATE_ORDER|A7,99" reaches the scripts as "GENERATE_ORDER"
    // and "A7,99", with the comma left for them to split.
    const std::vector<std::string> pieces = SplitOn(param, '|');
    if (pieces.size() < 2) return;
    Util::CallMethod(LUA_RECEIVER, LUA_METHOD, {pieces[0], pieces[1]});
}

bool SDKClient::OnNativeMessage(const std::string& method, const std::string& message) {
    // A second SDKClient component (a copied object, a template) is not the bridge.
    if (method != "OnMessage" || mInstance.Get() != this) return false;
    OnMessage(message);
    return true;
}

void SDKClient::Deliver(const std::string& message) { engine::native::NativeMessages::Post(GO_NAME, "OnMessage", message); }

void SDKClient::OnDestroy() {
    // A second component being destroyed must not clear the reference to the real bridge.
    if (mInstance.Get() == this) mInstance.Reset();
}

void SDKClient::GenerateOrder(const std::string& url, const std::string& param) {
    StartCoroutine(RequestPurchase(url, param));
}

// The strings are taken by value because the coroutine outlives the call in GenerateOrder;
// references could dangle after the first wait.
engine::Co SDKClient::RequestPurchase(std::string url, std::string param) {
    static const char* FIELDS[] = {"userid", "serverid", "uid", "platformid", "channel", "orderid"};
    const std::vector<std::string> pieces = SplitOn(param, ',');
    // With fewer than six pieces the id is empty. The failure message then ends in "|", which
    // still splits into two pieces, so OnMessage passes it on with an empty payload.
    const std::string orderid = pieces.size() >= 6 ? pieces[5] : std::string();
    Util::Log("请求生成订单:" + SDKLogText::Url(url) + "   " + SDKLogText::Redact(param));
    // Every failure answers, so the scripts need no time-out of their own.
    if (pieces.size() < 6) {
        Util::Log("生成订单号失败!the order needs six comma-separated parameters");
        Deliver("GENERATE_ORDER_FAILED|" + orderid);
        co_return;
    }
    if (!IsHttpUrl(url)) {
        Util::Log("生成订单号失败!only http and https URLs are accepted");
        Deliver("GENERATE_ORDER_FAILED|" + orderid);
        co_return;
    }
    engine::net::WebForm form;
    // The order of FIELDS is the order of the comma-separated values; pieces after the sixth are
    // ignored.
    for (size_t i = 0; i < 6; ++i) form.emplace_back(FIELDS[i], pieces[i]);
    bool ok = false;
    std::string text;
    // A named task: temporaries inside a co_await expression are not safe with every compiler.
    engine::Co request = Request(
        url, std::move(form),
        [&](bool success, std::string answer) {
            // Capturing ok and text by reference works because they live in this coroutine's
            // frame, which stays in place while it awaits the request.
            ok = success;
            text = std::move(answer);
        },
        false);
    co_await request;
    if (!ok) {
        Util::Log("生成订单号失败!" + text);
        // Calls OnMessage directly, where the refusals above use Deliver, because the wait for the
        // request lies between this and the script's call.
        OnMessage("GENERATE_ORDER_FAILED|" + orderid);
        co_return;
    }
    Util::Log("订单号返回:" + text);
    OnMessage("GENERATE_ORDER|" + orderid + "," + text);
}

void SDKClient::Verify(const std::string& url, const std::string& param) {
    Util::Log("Request Verify: " + SDKLogText::Url(url) + " \ndata:" + SDKLogText::Redact(param));
    // Each refusal posts the same "0#" payload; the reason goes to the log alone.
    auto refuse = [](const std::string& why) {
        Util::Log("Verify refused: " + why);
        Deliver("VERIFY_FAILED|0#");
    };
    if (!IsHttpUrl(url)) return refuse("only http and https URLs are accepted");
    // Checked before parsing, so the parser never works through an oversized text.
    if (param.size() > MAX_PURCHASE_DATA_BYTES) return refuse("the purchase data is too long");
    // The false argument turns parse exceptions off: malformed text gives a discarded value,
    // tested on the next line. The ordered type keeps the members in their original order for the
    // form.
    const nlohmann::ordered_json data = nlohmann::ordered_json::parse(param, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return refuse("the purchase data is not a JSON object");
    engine::net::WebForm form;
    for (const auto& [key, value] : data.items()) {
        // FieldText would turn a null into the text "null", so the whole request is refused
        // instead.
        if (value.is_null()) return refuse("the purchase data's member \"" + key + "\" is null");
        form.emplace_back(key, FieldText(value));
    }
    StartCoroutine(Request(
        url, std::move(form),
        [this, param](bool success, const std::string& response) {
            if (!success) {
                OnMessage("VERIFY_FAILED|0#");
                return;
            }
            Util::Log("Verify Result: " + response);
            // The whole body is compared, so "0" followed by a line break is not a success and
            // falls through to the last branch.
            if (response == "0")
                OnMessage("VERIFY_SUCCEED|" + param);
            else if (response == "1")
                OnMessage("VERIFY_FAILED|1#" + param);
            else
                OnMessage("VERIFY_FAILED|0#" + response);
        },
        true));
}

// Calls back once on either path, after the request is disposed. All arguments are by value, so
// they last across the waits.
engine::Co SDKClient::Request(std::string url, engine::net::WebForm form, std::function<void(bool, std::string)> callback,
                              bool logOutcome) {
    std::shared_ptr<engine::net::WebRequest> request = engine::net::WebRequest::Post(url, form);
    (void)request->SendWebRequest();
    // Checked each frame rather than through a waiting predicate, so a long answer is cut off
    // as soon as it passes the limit. The first check comes after a frame: the body's bytes are
    // counted by the network thread, and an answer that arrived at once must still reach the
    // scripts on a later frame, never inside the call that asked.
    while (!request->isDone()) {
        co_await engine::Wait::NextFrame();
        // isDone is asked again because the request may have finished during the wait, and then
        // there is nothing to abort.
        if (!request->isDone() && request->downloadedBytes() > MAX_RESPONSE_BYTES) {
            request->Abort();
            break;
        }
    }
    // Measured again after the loop, which skips its size check once the request is done. A body
    // of exactly 65536 bytes is accepted; 65537 is an error.
    const bool tooLong = request->downloadedBytes() > MAX_RESPONSE_BYTES;
    if (request->isNetworkError() || request->isHttpError() || tooLong) {
        const std::string error =
            tooLong ? "the answer is longer than " + std::to_string(MAX_RESPONSE_BYTES) + " bytes" : request->error();
        if (logOutcome) Util::Log("Web Request Failed: " + error);
        request->Dispose();
        callback(false, error);
        co_return;
    }
    // The body is copied out before Dispose because the log and the callback still need it.
    const std::string body = request->text();
    request->Dispose();
    if (logOutcome) Util::Log("Web Request Result: " + body);
    callback(true, body);
}

}  // namespace lumen
