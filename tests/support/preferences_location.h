#pragma once

#include <string>

namespace korvane::test {

// A printer preferences store of its own for one test, removed afterwards: a fresh folder on POSIX
// systems, a fresh key below HKEY_CURRENT_USER on Windows.
class PreferencesLocation {
public:
    PreferencesLocation();
    ~PreferencesLocation();
    PreferencesLocation(const PreferencesLocation&) = delete;
    PreferencesLocation& operator=(const PreferencesLocation&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace korvane::test
