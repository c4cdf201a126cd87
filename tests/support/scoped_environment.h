#pragma once

#include <optional>
#include <string>

namespace korvane::test {

// Sets an environment variable for one test and puts the earlier value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const std::string& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> earlier_;
};

} // namespace korvane::test
