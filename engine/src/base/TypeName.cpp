/*
 * Turns a type's mangled name into a readable one, falling back to the raw name; the demangler
 * allocates its result, hence the free.
 */
#include "eng/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace eng {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    return out;
}

} // namespace eng
