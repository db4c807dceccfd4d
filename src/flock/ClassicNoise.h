#pragma once

namespace shoal {

// Classic 2-D gradient (Perlin) noise, output roughly in [-1, 1]. Pure function, safe on any thread.
float ClassicNoise(float x, float y);

}  // namespace shoal
