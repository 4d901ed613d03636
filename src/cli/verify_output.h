#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "protocol/verify.h"

namespace orvant::cli {

// How a verify's result is shown: in JSON, on the console and in the job history.

// {"result": "verified" | "different" | "failed", "differences": [{"field", "sent", "read"}],
//  "verified": [field ...], "not_verifiable": [what ...], "message": why the read-back failed}
// The sent and read values are the modem's bytes (Windows-1252) given as UTF-8.
nlohmann::json VerifyJson(const VerifyResult& verify);

// The verify's lines under a port's title, each indented by two blanks: "verified" or each
// differing field with what was sent and read (or why the read-back failed), then what could
// not be verified. Control bytes of the values are shown as \xHH.
void PrintVerifyLines(const std::string& title, const VerifyResult& verify, std::ostream& out);

}  // namespace orvant::cli
