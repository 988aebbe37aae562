#pragma once
// A recount of a pattern's arrangement index from its lesson records alone, compared with
// what the index filed. Shares nothing with the index but the entries it reads.
#include <string>
#include <vector>

class TPITO;

namespace pito_oracle {

// One line per difference; empty when the index agrees with the recount.
std::vector<std::string> Compare(const TPITO &x);

}  // namespace pito_oracle
