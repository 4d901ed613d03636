/*
 * Maps model numbers 1 to 5 to their string-table display names, and back by trying each model in
 * turn.
 */
#include "model/modem_model.h"

#include "res/string_ids.h"
#include "res/string_table.h"

namespace orvant {

std::string ModelDisplayName(int32_t model) {
  if (model < GeneralPurpose || model > Advanced56K) {
    return {};
  }
  // Names sit at consecutive ids from kModelName1; for example, model 3 reads kModelName1 + 2.
  return res::Text(ids::kModelName1 + model - GeneralPurpose);
}

ModemModel ModelFromName(const std::string& name) {
  for (int32_t model = GeneralPurpose; model <= Advanced56K; ++model) {
    if (name == ModelDisplayName(model)) {
      return static_cast<ModemModel>(model);
    }
  }
  return NoModel;
}

}  // namespace orvant
