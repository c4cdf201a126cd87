#include "render_settings.h"

#include "page_painter.h"

namespace korvane::preview {
namespace {

bool endsWith(std::string_view name, std::string_view extension) {
    if (name.size() <= extension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - extension.size());
    for (std::size_t index = 0; index < end.size(); ++index) {
        const char lower =
            end[index] >= 'A' && end[index] <= 'Z' ? static_cast<char>(end[index] - 'A' + 'a') : end[index];
        if (lower != extension[index]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<OutputFormat> outputFormat(std::string_view fileName) {
    if (endsWith(fileName, ".pdf")) {
        return OutputFormat::Pdf;
    }
    if (endsWith(fileName, ".png")) {
        return OutputFormat::Png;
    }
    return std::nullopt;
}

InterpreterOptions interpreterOptions(const RenderSettings& settings) {
    return {settings.paper, settings.characterTable.value_or(defaultCharacterTable()),
            PagePainter::proportionalWidths()};
}

} // namespace korvane::preview
