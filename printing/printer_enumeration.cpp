#include "printing/printer_enumeration.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace korvane {

std::vector<std::string> enumeratePrinterNames(const EnumerationVariant& variant,
                                               const EnumPrintersCall& call) {
    std::vector<std::string> names;
    std::uint32_t needed = 0;
    std::uint32_t returned = 0;
    call(variant.flags, variant.level, nullptr, 0, needed, returned);
    if (needed == 0) {
        return names;
    }

    const std::uint32_t bufferSize = needed;
    const auto buffer = std::make_unique<unsigned char[]>(bufferSize);
    if (!call(variant.flags, variant.level, buffer.get(), bufferSize, needed, returned)) {
        return names;
    }
    // A count that overruns the buffer is cut to the structures that fit.
    const std::size_t count = std::min<std::size_t>(returned, bufferSize / variant.structureSize);
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char* name = nullptr;
        std::memcpy(&name, buffer.get() + i * variant.structureSize, sizeof name);
        names.emplace_back(name != nullptr ? name : "");
    }
    return names;
}

} // namespace korvane
