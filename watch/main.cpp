#include "korvane_watch.h"
#include "printing/process.h"

int main(int argc, char** argv) {
    korvane::prepareProcess();
    return korvane::watch::runKorvaneWatch(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
