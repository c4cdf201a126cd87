#pragma once

#include "preview/page.h"

#include <QImage>

// One page drawn by the renderer's painter, white paper, pixelsPerInch pixels to the paper's inch.
QImage pagePicture(const korvane::preview::Page& page, double pixelsPerInch);
