#pragma once

#include <string>
#include <typeinfo>

namespace eng {

// The readable class name of an object's dynamic type, for traces and tree dumps.
std::string demangledTypeName(const std::type_info& type);

template <class T> std::string typeName(const T& object) {
    return demangledTypeName(typeid(object));
}

} // namespace eng
