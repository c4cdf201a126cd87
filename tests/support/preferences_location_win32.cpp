#include "preferences_location.h"

#include <random>
#include <windows.h>

namespace korvane::test {

PreferencesLocation::PreferencesLocation()
    : path_("Software\\Korvane-Test-" + std::to_string(std::random_device()())) {}

PreferencesLocation::~PreferencesLocation() {
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
}

} // namespace korvane::test
