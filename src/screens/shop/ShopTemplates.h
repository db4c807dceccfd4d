#pragma once

namespace shoal::ShopTemplates {

// The shop's widgets that the screen controller makes from templates: "Prefab/UI/NewUnlock" (the
// new-skin progress, refreshing itself) and "Prefab/UI/TrySkin" (the try-skin offer). Both answer
// to the installed screen controller. Registers them again after a reset clears the registry.
void Register();

}  // namespace shoal::ShopTemplates
