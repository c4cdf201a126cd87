#include "escp_filter.h"

int main(int argc, char** argv) {
    return korvane::preview::runEscpFilter(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
