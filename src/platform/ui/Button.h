#pragma once

#include <functional>

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace shoal {

// A press-and-release button. Listeners can be added, removed and replaced at any time, also
// from inside a click.
class Button : public Selectable {
public:
    Event<> onClick;

    // Replaces every listener by this one.
    void SetOnClick(std::function<void()> listener);
    void AddListener(std::function<void()> listener) { onClick.Subscribe(std::move(listener)); }
    void RemoveAllListeners() { onClick.Clear(); }

    // Clicks as a player would (nothing when not interactable).
    void Click();
    void OnSubmit() override { Click(); }
    void OnPointerUp() override;
    int clickCount() const { return _clicks; }

private:
    int _clicks = 0;
};

}  // namespace shoal
