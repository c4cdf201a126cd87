#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes bytes into a file of the folder and returns its full name.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string pathOf(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string readWholeFile(const std::string& fileName);

} // namespace korvane::test
