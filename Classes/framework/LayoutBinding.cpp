/*
 * Matches names from layout files against expected member names and selector tables; a null or
 * unknown name yields false or a null handler.
 */
#include "framework/LayoutBinding.h"

#include <boost/algorithm/string/predicate.hpp>

#include <cstring>

namespace LayoutBinding {

bool sameName(const char* name, const char* member) {
    return name && member && boost::algorithm::iequals(name, member);
}

// Searches linearly, so the first of two entries with the same name wins.
eng::SEL_MenuHandler findSelector(std::span<const Selector> table, const char* name) {
    if (!name)
        return nullptr;
    for (const Selector& entry : table)
        if (std::strcmp(name, entry.name) == 0)
            return entry.handler;
    return nullptr;
}

} // namespace LayoutBinding
