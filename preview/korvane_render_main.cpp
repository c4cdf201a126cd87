#include "korvane_render.h"

int main(int argc, char** argv) {
    return korvane::preview::runKorvaneRender(std::vector<std::string>(argv + 1, argv + argc), stdout,
                                              stderr);
}
