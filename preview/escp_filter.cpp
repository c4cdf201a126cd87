#include "escp_filter.h"

#include "render_settings.h"
#include "stream_renderer.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

namespace korvane::preview {
namespace {

// The job's options as "name=value ..." (filter(7)); unknown ones belong to other filters.
RenderSettings settingsFromOptions(const std::string& text) {
    RenderSettings settings;
    cups_option_t* options = nullptr;
    const int count = cupsParseOptions(text.c_str(), 0, &options);
    const char* paper = cupsGetOption("escp-paper", count, options);
    const char* charset = cupsGetOption("escp-charset", count, options);
    const std::string paperName = paper != nullptr ? paper : "";
    const std::string charsetName = charset != nullptr ? charset : "";
    cupsFreeOptions(count, options);
    if (!paperName.empty()) {
        const auto chosen = paperByName(paperName);
        if (!chosen) {
            throw RenderError("unknown escp-paper '" + paperName + "' (" + std::string(PaperNames) + ")");
        }
        settings.paper = *chosen;
    }
    if (!charsetName.empty()) {
        settings.characterTable = characterTableByNumber(charsetName);
        if (!settings.characterTable) {
            throw RenderError("unknown escp-charset '" + charsetName + "' (" + std::string(CharacterTableNames) +
                              ")");
        }
    }
    return settings;
}

class InputFile {
public:
    explicit InputFile(const std::string& name) : descriptor_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (descriptor_ < 0) {
            throw RenderError("cannot open " + name + ": " + std::strerror(errno));
        }
    }
    ~InputFile() { ::close(descriptor_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

} // namespace

int runEscpFilter(const std::vector<std::string>& arguments, std::FILE* outputStream, std::FILE* errorStream) {
    if (arguments.size() < 5 || arguments.size() > 6) {
        std::fprintf(errorStream, "Usage: korvane-escptopdf job-id user title copies options [file]\n");
        return 1;
    }
    std::fflush(outputStream);
    try {
        const RenderSettings settings = settingsFromOptions(arguments[4]);
        std::size_t pages = 0;
        if (arguments.size() == 6) {
            const InputFile input(arguments[5]);
            pages = renderDescriptor(input.get(), "-", settings);
        } else {
            pages = renderDescriptor(STDIN_FILENO, "-", settings);
        }
        std::fprintf(errorStream, "INFO: Rendered %zu page%s\n", pages, pages == 1 ? "" : "s");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(errorStream, "ERROR: Cannot render the job to PDF: %s\n", error.what());
        return 1;
    }
}

} // namespace korvane::preview
