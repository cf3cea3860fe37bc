// A build without libpq: the setting that asks for PostgreSQL is refused at start.
#include "ranking/ranking_store.h"

namespace nova::ranking {

std::unique_ptr<RankingStore> open_postgres_store(const std::string&) { return nullptr; }

}  // namespace nova::ranking
