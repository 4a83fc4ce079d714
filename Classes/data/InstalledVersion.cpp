/*
 * Looks the setting up afresh on each call, defaulting to kShipped.
 */
#include "data/InstalledVersion.h"

#include "eng/storage/Settings.h"

namespace InstalledVersion {

std::string read() {
    return eng::Settings::getInstance()->getStringForKey(kSetting, kShipped);
}

} // namespace InstalledVersion
