/*
 * Defines the backend base's destructor in this one source file.
 */
#include "eng/storage/SettingsBackend.h"

namespace eng {

SettingsBackend::~SettingsBackend() = default;

} // namespace eng
