#include "preferences_location.h"

#include <filesystem>
#include <random>

namespace korvane::test {

PreferencesLocation::PreferencesLocation() {
    // The store makes its folder itself: this one does not exist yet.
    path_ = (std::filesystem::temp_directory_path() /
             ("korvane-preferences-" + std::to_string(std::random_device()())))
                .string();
}

PreferencesLocation::~PreferencesLocation() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace korvane::test
