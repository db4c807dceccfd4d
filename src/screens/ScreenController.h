#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shoal {

class GameObject;
class IScreen;

// The game's panels by name, exactly one of them shown at a time. SetActive switches to a panel;
// Push opens a modal one (a tip, a dialog) that remembers the panel it was opened over, and Pop
// closes it and shows that panel again.
//
// The panels and their screens belong to the scene that owns the controller and live as long.
class ScreenController {
public:
    // `panel` is shown and hidden as `name`; `screen` (may be none) is told each time it is shown.
    // A second registration of a name replaces the first.
    void Register(std::string name, GameObject& panel, IScreen* screen = nullptr);

    // Shows `name` and hides every other panel; forgets the modal panels. False, with a log
    // line, for a name that was never registered (nothing changes then).
    bool SetActive(std::string_view name);
    // Shows `name` over the panel shown now, which Pop returns to. Pushing the panel already
    // shown changes nothing.
    bool Push(std::string_view name);
    // Closes the top modal panel and shows the one below again. False when none is open.
    bool Pop();
    // Hides every panel (play runs without a panel of its own).
    void HideAll();

    // The panel shown now ("" for none).
    const std::string& Current() const { return _current; }
    bool IsShown(std::string_view name) const;
    // Modal panels open above the last SetActive.
    size_t ModalDepth() const { return _below.size(); }

private:
    struct Entry {
        std::string name;
        GameObject* panel;
        IScreen* screen;
    };
    const Entry* Lookup(std::string_view name) const;
    void ShowOnly(const Entry& entry);

    std::vector<Entry> _entries;
    std::string _current;
    std::vector<std::string> _below;  // what each open modal panel was opened over, innermost last
};

}  // namespace shoal
