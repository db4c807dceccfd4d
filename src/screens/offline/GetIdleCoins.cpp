/*
 * Turns the time away into a capped coin reward, with the elapsed time and hourly rate read from
 * the game's options and config.
 */
#include "screens/offline/GetIdleCoins.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "platform/Log.h"
#include "progression/GameConfig.h"
#include "progression/GameOptions.h"

namespace shoal {

int IdleCoinsFor(OpenSysTime::Ticks away, int ratePerHour) {
    // A clock set back gives a negative time away: no hours.
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(away).count();
    const int h = static_cast<int>(std::clamp<int64_t>(hours, 0, kIdleMaxHours));
    Log::Message(fmt::format("[settings] IdleCoins:{} x {}", h, ratePerHour));
    // At a rate of 100, 5 hours give 500, while 24 give 2400, cut to 2000.
    return std::clamp(h * ratePerHour, 0, kIdleMaxCoins);
}

int GetIdleCoins() {
    return IdleCoinsFor(GameOptions::OpenSysTimeDifference(), GameConfig::IntValue(GameConfig::c_idle_coins_hour));
}

}  // namespace shoal
