#include "same_file.h"

#include <filesystem>

namespace korvane {

bool writesOverInput(const std::string& output, const std::string& input) {
    std::error_code error;
    return std::filesystem::is_regular_file(input, error) &&
           std::filesystem::equivalent(output == "-" ? "/dev/stdout" : output, input, error);
}

} // namespace korvane
