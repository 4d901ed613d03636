#pragma once

#include <optional>
#include <string>

struct sqlite3;

namespace orvant {

// Brings an open history database up to kHistorySchemaVersion inside one write transaction, so
// that two programs opening a new or old database at once upgrade it once. A database of a
// newer layout is refused untouched: the answer then names both versions.
std::optional<std::string> UpgradeHistorySchema(sqlite3* db);

// The layout version a database says it has (PRAGMA user_version); -1 when it cannot be read.
int HistorySchemaVersion(sqlite3* db);

}  // namespace orvant
