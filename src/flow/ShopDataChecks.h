#pragma once

namespace shoal {

struct DataCheck;

// --check-data's translation check: every player-facing Chinese literal of the data and of the
// code has an English entry in data/lang; texts in the code that bypass Lang are logged as notes.
void CheckTranslations(DataCheck& check);
// The shop's roster (data/shop.json): every skin has its model, template and icon, and every skin
// the game's rules name is on sale.
void CheckShopRoster(DataCheck& check);

}  // namespace shoal
