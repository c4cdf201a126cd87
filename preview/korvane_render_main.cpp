#include "korvane_render.h"
#include "printing/process.h"

int main(int argc, char** argv) {
    korvane::prepareProcess();
    return korvane::preview::runKorvaneRender(std::vector<std::string>(argv + 1, argv + argc), stdout,
                                              stderr);
}
