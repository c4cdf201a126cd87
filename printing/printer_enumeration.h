#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

// How the Windows spooler is asked for its printers: flags and level of EnumPrintersA, and the size
// of one returned structure (PRINTER_INFO_4 or PRINTER_INFO_5), by which the result is walked.
struct EnumerationVariant {
    std::uint32_t flags = 0;
    std::uint32_t level = 0;
    std::size_t structureSize = 0;
    bool operator==(const EnumerationVariant&) const = default;
};

inline constexpr std::uint32_t PlatformWin32Nt = 2;        // VER_PLATFORM_WIN32_NT
inline constexpr std::uint32_t PrinterEnumLocal = 2;       // PRINTER_ENUM_LOCAL
inline constexpr std::uint32_t PrinterEnumConnections = 4; // PRINTER_ENUM_CONNECTIONS

// The NT family lists local and connected printers at level 4; older platforms only local ones at
// level 5. pointerSize is that of the process that walks the structures (4 or 8 bytes).
constexpr EnumerationVariant enumerationVariant(std::uint32_t platformId,
                                                std::size_t pointerSize = sizeof(void*)) {
    // Two pointers and some 32-bit members, padded to the pointer's alignment as compilers lay them out.
    const auto structureSize = [pointerSize](std::size_t words) {
        const std::size_t bytes = 2 * pointerSize + 4 * words;
        return (bytes + pointerSize - 1) / pointerSize * pointerSize;
    };
    if (platformId == PlatformWin32Nt) {
        // PRINTER_INFO_4: printer name, server name, attributes.
        return {PrinterEnumLocal | PrinterEnumConnections, 4, structureSize(1)};
    }
    // PRINTER_INFO_5: printer name, port name, attributes, two time-outs.
    return {PrinterEnumLocal, 5, structureSize(3)};
}

// One EnumPrintersA call with a null name: fills buffer (which may be null when bufferSize is 0) and
// reports the needed size and the returned count; the result is the call's success.
using EnumPrintersCall =
    std::function<bool(std::uint32_t flags, std::uint32_t level, unsigned char* buffer,
                       std::uint32_t bufferSize, std::uint32_t& needed, std::uint32_t& returned)>;

// Asks for the needed size, then enumerates into a buffer of exactly that size and copies each
// structure's printer name (its first member) in order. A needed size of 0 or a failing second call
// gives an empty list, without a retry.
std::vector<std::string> enumeratePrinterNames(const EnumerationVariant& variant,
                                               const EnumPrintersCall& call);

} // namespace korvane
