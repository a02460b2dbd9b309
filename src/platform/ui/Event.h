#pragma once
// A list of listeners the interface calls back: onClick, onValueChanged.
//
//     int id = button->onClick.AddListener([this] { OpenShop(); });
//     button->onClick.RemoveListener(id);
//
// A listener may add or remove listeners (itself included) while it runs;
// the change takes effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace qm::ui {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener. Empty functions are not added (id 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener in the order added.
    void Invoke(Args... args) const {
        const std::vector<Entry> now = listeners_;
        for (const Entry& e : now) e.call(args...);
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

} // namespace qm::ui
