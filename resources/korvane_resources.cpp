#include "resources/korvane_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void initKorvaneQrc() {
    Q_INIT_RESOURCE(korvane);
}

void korvane::initResources() {
    initKorvaneQrc();
}
