#include "korvane_print.h"
#include "process.h"

int main(int argc, char** argv) {
    korvane::cli::prepareProcess();
    return korvane::cli::runKorvanePrint(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
