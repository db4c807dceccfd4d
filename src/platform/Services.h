#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace shoal {

// When a service is put back by ResetAll: the scene's objects first (their components still reach the game's
// services while they go), the engine's scene state, then the game's services, then what the platform
// installed under them (the store, the clock, the remote values).
enum class ServiceTier { Objects = 0, Scene = 1, Game = 2, Platform = 3 };

// The one list of everything that lives for a whole run. A service registers how it is put back;
// ResetAll puts back every registered service, tier by tier and, within a tier, the newest first.
// Both the end of a run and every test call it, so the two can never disagree.
class Services {
public:
    using ResetFn = void (*)();

    // Registers `reset` once (a second registration of the same function changes nothing); `name`
    // is for diagnostics.
    // Returns true, so that a class can register itself from an inline static member.
    static bool Register(std::string_view name, ResetFn reset, ServiceTier tier);
    static void ResetAll();
    // Registered names in reset order (diagnostics and tests).
    static std::string ResetOrder();
};

// One slot per service type, in the manner of EnTT's locator: `emplace` makes the service (or a
// stand-in implementation of it), `install` points the slot at an object someone else owns,
// `value` reaches it, `reset` empties the slot. A default-constructible service is made on first
// use, so its facade never meets an empty slot. Every slot that was ever filled is emptied by
// Services::ResetAll.
template <class Service, ServiceTier Tier = ServiceTier::Game>
class Locator {
public:
    static bool has_value() { return static_cast<bool>(Slot()); }

    static Service& value() {
        auto& slot = Slot();
        if constexpr (std::is_default_constructible_v<Service>) {
            if (!slot) emplace();
        }
        assert(slot && "service used before it was installed");
        return *slot;
    }

    template <class Impl = Service, class... Args>
    static Impl& emplace(Args&&... args) {
        auto made = std::make_shared<Impl>(std::forward<Args>(args)...);
        Impl& ref = *made;
        Slot() = std::move(made);
        Track();
        return ref;
    }

    // The caller keeps ownership and outlives the slot's use (or installs something else first).
    static void install(Service& service) {
        Slot() = std::shared_ptr<Service>(&service, [](Service*) {});
        Track();
    }

    static void reset() { Slot().reset(); }

private:
    static std::shared_ptr<Service>& Slot() {
        static std::shared_ptr<Service> slot;
        return slot;
    }
    static void Track() {
        static const bool tracked = Services::Register(typeid(Service).name(), &Locator::reset, Tier);
        (void)tracked;
    }
};

}  // namespace shoal
