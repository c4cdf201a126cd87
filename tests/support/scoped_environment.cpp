#include "scoped_environment.h"

#include <cstdlib>

namespace korvane::test {

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* earlier = std::getenv(name_.c_str()); earlier != nullptr) {
        earlier_ = earlier;
    }
    ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (earlier_) {
        ::setenv(name_.c_str(), earlier_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

} // namespace korvane::test
