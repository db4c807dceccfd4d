/*
 * Switches between named panels by turning one game object on and the rest off. SetActive, Push
 * and Pop look a name up and hand its entry to ShowOnly, which swaps the panels and records the
 * current name. _below holds the names to return to: after SetActive("menu") and Push("tip") it is
 * {"menu"}, and Pop shows the menu again.
 */
#include "screens/ScreenController.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "screens/IScreen.h"

namespace shoal {

void ScreenController::Register(std::string name, GameObject& panel, IScreen* screen) {
    const auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it != _entries.end()) {
        it->panel = &panel;
        it->screen = screen;
        return;
    }
    _entries.push_back({std::move(name), &panel, screen});
}

// The result points into _entries, so it holds until a new name is registered, which may
// reallocate the vector.
const ScreenController::Entry* ScreenController::Lookup(std::string_view name) const {
    const auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it != _entries.end()) return &*it;
    Log::Warning(fmt::format("[screens] no panel \"{}\"", name));
    return nullptr;
}

void ScreenController::ShowOnly(const Entry& entry) {
    // Hidden first, so a screen's Show sees the other panels already gone.
    for (const Entry& e : _entries) {
        if (&e != &entry) e.panel->SetActive(false);
    }
    // Set before Show runs, so a screen that asks for the current panel there gets its own name.
    _current = entry.name;
    entry.panel->SetActive(true);
    if (entry.screen != nullptr) entry.screen->Show();
}

bool ScreenController::SetActive(std::string_view name) {
    const Entry* entry = Lookup(name);
    if (entry == nullptr) return false;
    _below.clear();
    ShowOnly(*entry);
    return true;
}

bool ScreenController::Push(std::string_view name) {
    const Entry* entry = Lookup(name);
    if (entry == nullptr) return false;
    if (_current == name) return true;
    // With no panel shown this stores an empty string, which Pop reads as a return to no panel.
    _below.push_back(_current);
    ShowOnly(*entry);
    return true;
}

bool ScreenController::Pop() {
    if (_below.empty()) return false;
    // Moved out first, since pop_back destroys the stored string and Lookup still needs the name.
    const std::string below = std::move(_below.back());
    _below.pop_back();
    if (below.empty()) {
        HideAll();  // opened over no panel: closing it leaves none
        return true;
    }
    if (const Entry* entry = Lookup(below)) ShowOnly(*entry);
    return true;
}

void ScreenController::HideAll() {
    for (const Entry& e : _entries) e.panel->SetActive(false);
    _current.clear();
    _below.clear();
}

bool ScreenController::IsShown(std::string_view name) const {
    return !_current.empty() && _current == name;
}

}  // namespace shoal
