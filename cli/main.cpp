#include "korvane_print.h"

int main(int argc, char** argv) {
    return korvane::cli::runKorvanePrint(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
