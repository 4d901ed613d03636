/*
 * Maps a model number to the text the open page's model list shows, and selects that text there.
 */
#include "support/sheet_fixture.h"

#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant::testing {

void SheetFixture::ChooseModel(int32_t model) {
  sheet.open_page.OnModemTypeSelected(model == NoModel ? res::Text(ids::kAutoDetectModemType)
                                                       : ModelDisplayName(model));
}

}  // namespace orvant::testing
