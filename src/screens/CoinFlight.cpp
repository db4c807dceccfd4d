/*
 * Plays a coin flight as two delayed callbacks, arrival and then finish, each skipped if the
 * caller passed an empty function.
 */
#include "screens/CoinFlight.h"

#include <utility>

namespace shoal {

void TimedCoinFlight::Spawn(int coins, std::function<void()> onCoinsTrack, std::function<void()> onComplete) {
    _lastCoins = coins;
    Invoke(kArrive, [track = std::move(onCoinsTrack)] {
        if (track) track();
    });
    Invoke(kFinish, [done = std::move(onComplete)] {
        if (done) done();
    });
}

}  // namespace shoal
