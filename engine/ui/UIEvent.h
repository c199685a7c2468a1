// ui: the listener list of a control's event (onClick, onValueChanged, ...).
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Answers a token for RemoveListener.
    int AddListener(Listener listener) {
        mListeners.push_back({mNextToken, std::move(listener)});
        return mNextToken++;
    }
    void RemoveListener(int token) {
        std::erase_if(mListeners, [token](const Entry& e) { return e.token == token; });
    }
    void RemoveAllListeners() { mListeners.clear(); }
    int listenerCount() const { return static_cast<int>(mListeners.size()); }

    // Calls every listener in the order added. A listener may add or remove listeners (or destroy
    // the control) while it runs: the call works on a copy of the list.
    void Invoke(Args... args) const {
        auto copy = mListeners;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int token;
        Listener fn;
    };
    std::vector<Entry> mListeners;
    int mNextToken = 1;
};

}  // namespace engine::ui
