#include "code_page_decoder.h"

#include <iconv.h>
#include <string>

namespace korvane::preview {
namespace {

constexpr char32_t Replacement = 0xFFFD;

class Utf32Converter {
public:
    explicit Utf32Converter(const char* from) : descriptor_(iconv_open("UTF-32BE", from)) {}
    ~Utf32Converter() {
        if (valid()) {
            iconv_close(descriptor_);
        }
    }
    Utf32Converter(const Utf32Converter&) = delete;
    Utf32Converter& operator=(const Utf32Converter&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    char32_t convert(unsigned char byte) {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(byte);
        unsigned char out[8]{};
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (iconv(descriptor_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) ||
            sizeof out - outLeft != 4) {
            return Replacement;
        }
        return static_cast<char32_t>(out[0]) << 24 | static_cast<char32_t>(out[1]) << 16 |
               static_cast<char32_t>(out[2]) << 8 | out[3];
    }

private:
    iconv_t descriptor_;
};

} // namespace

std::array<char32_t, 256> decodeCodePage(int codePage) {
    std::array<char32_t, 256> chart{};
    Utf32Converter converter(("CP" + std::to_string(codePage)).c_str());
    for (int byte = 0; byte < 256; ++byte) {
        chart[static_cast<std::size_t>(byte)] =
            converter.valid() ? converter.convert(static_cast<unsigned char>(byte)) : Replacement;
    }
    return chart;
}

} // namespace korvane::preview
