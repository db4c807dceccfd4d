#pragma once

#include "progression/OpenSysTime.h"

namespace shoal {

// Coins for the time away since the previous start: whole hours (at most 24) times the hourly
// rate "idle_coins_hour", at most 2000. Nothing for less than an hour or a clock set back.
int GetIdleCoins();
// The same rule for a given time away and rate (logs the hours and the rate like GetIdleCoins).
int IdleCoinsFor(OpenSysTime::Ticks away, int ratePerHour);

inline constexpr int kIdleMaxHours = 24;
inline constexpr int kIdleMaxCoins = 2000;

}  // namespace shoal
