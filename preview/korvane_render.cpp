#include "korvane_render.h"

#include "printing/same_file.h"
#include "render_options.h"
#include "stream_renderer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

namespace korvane::preview {
namespace {

// Windows reads files and standard input as text unless told otherwise, which would turn CR LF
// into LF and end the stream at the first Ctrl+Z.
#ifdef _WIN32
constexpr int OpenFlags = O_RDONLY | O_BINARY;
void readStandardInputAsBytes() {
    _setmode(STDIN_FILENO, _O_BINARY);
}
#else
constexpr int OpenFlags = O_RDONLY | O_CLOEXEC;
void readStandardInputAsBytes() {}
#endif

class InputFile {
public:
    explicit InputFile(const std::string& name) {
        if (name == "-") {
            readStandardInputAsBytes();
        } else {
            descriptor_ = ::open(name.c_str(), OpenFlags);
            if (descriptor_ < 0) {
                throw RenderError(name + ": " + std::strerror(errno));
            }
        }
    }
    ~InputFile() {
        if (descriptor_ != STDIN_FILENO) {
            ::close(descriptor_);
        }
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int descriptor() const { return descriptor_; }

private:
    int descriptor_ = STDIN_FILENO;
};

} // namespace

int runKorvaneRender(const std::vector<std::string>& arguments, std::FILE* outputStream,
                     std::FILE* errorStream) {
    RenderOptions options;
    try {
        options = parseRenderOptions(arguments);
    } catch (const UsageError& error) {
        std::fprintf(errorStream, "korvane-render: %s\nTry 'korvane-render --help'.\n", error.what());
        return RenderUsageFailed;
    }
    if (options.help) {
        std::fputs(renderUsageText().c_str(), outputStream);
        return RenderSuccess;
    }
    if (options.version) {
        std::fprintf(outputStream, "korvane-render %s\n", KORVANE_VERSION);
        return RenderSuccess;
    }
    const std::string output = outputFor(options);
    if (output == "-" && ::isatty(::fileno(outputStream)) == 1) {
        std::fprintf(errorStream,
                     "korvane-render: will not write a PDF to a terminal; name one with -o OUT.pdf\n");
        return RenderUsageFailed;
    }
    // Rendering reads the input while the output is written: the one must not be the other.
    if (writesOverInput(output, options.input == "-" ? "/dev/stdin" : options.input)) {
        std::fprintf(errorStream,
                     "korvane-render: the output %s is the file to render\nTry 'korvane-render --help'.\n",
                     output.c_str());
        return RenderUsageFailed;
    }
    try {
        InputFile input(options.input);
        const std::size_t pages = renderDescriptor(input.descriptor(), output, options.settings);
        std::fprintf(errorStream, "Pages: %zu\n", pages);
    } catch (const std::exception& error) {
        std::fprintf(errorStream, "korvane-render: %s\n", error.what());
        return RenderFailed;
    }
    return RenderSuccess;
}

} // namespace korvane::preview
