#include "korvane_watch.h"
#include "process.h"

int main(int argc, char** argv) {
    korvane::cli::prepareProcess();
    return korvane::watch::runKorvaneWatch(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
