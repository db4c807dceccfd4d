#pragma once

namespace shoal::ecs {

// Tag: the entity is switched off. Queries skip it unless they ask for it with With<Disabled>().
struct Disabled {};

}  // namespace shoal::ecs
