#pragma once

// Which deep-information kind a security is, which subject file, command
// and function right belong to that kind, and the roles that see every kind.
// Qt-free; the caller looks the security up.

#include <cstdint>
#include <string>
#include <string_view>

#include "deepinfo/data/uZrF9DataTypes.h"

namespace deepinfo::data {

// The 23 rows, one per kind but stNone, in table order.
const TZrF9SecTypeMapping* F9SecTypeMappings(int& ACount);
// The subject-file prefix of a kind ("stock" for stStock); empty for none.
std::string GetF9SubjectPrefix(TZrF9SecType ASecType);
// The command that opens a kind; 0 for none. An index future maps to its
// own command (6201).
std::uint32_t GetF9CommandID(TZrF9SecType ASecType);
// The kind of a security by its stock-type letters and full code.
TZrF9SecType F9SecTypeOf(std::string_view AStockType, std::string_view AZelmCode);
// The function right a kind needs; empty when no right opens it.
std::string F9FunctionRight(TZrF9SecType ASecType);
// Roles S2 and S7 pass every kind's check without a right. Kept in this one
// place so that each use can be logged and the rule reviewed.
bool F9RoleSeesEveryKind(std::string_view ARole);
// The sample security a command switches to when the current one is of
// another kind; empty for 1400 and unknown ids. AHKKnown tells whether the
// cache knows the five-digit Hong Kong code.
std::string F9SampleSecurity(std::uint32_t ACommandID, bool AHKKnown);
// The five-digit Hong Kong sample of a command whose sample depends on the
// cache; empty for the others.
std::string F9LongHKSample(std::uint32_t ACommandID);

}  // namespace deepinfo::data
