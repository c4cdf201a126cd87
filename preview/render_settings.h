#pragma once

#include "character_table.h"
#include "escp_interpreter.h"
#include "paper.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace korvane::preview {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the user chooses about a rendering: the paper, the character table, the PNG resolution.
struct RenderSettings {
    PaperSettings paper = letterPaper();
    std::optional<CharacterTable> characterTable; // none: the OEM code page in effect
    double resolution = 150;                      // PNG pixels per inch
};

// The printer the settings describe, with the proportional font that the pages are drawn in.
InterpreterOptions interpreterOptions(const RenderSettings& settings);

inline constexpr std::string_view PaperNames = "letter, 12in, a4 or wide";
inline constexpr std::string_view CharacterTableNames = "437, 850, 852 or 866";

enum class OutputFormat { Pdf, Png };
// By the file name's extension, in any case; nothing for another one.
std::optional<OutputFormat> outputFormat(std::string_view fileName);

} // namespace korvane::preview
