#include "korvane_print.h"
#include "printing/process.h"

int main(int argc, char** argv) {
    korvane::prepareProcess();
    return korvane::cli::runKorvanePrint(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
