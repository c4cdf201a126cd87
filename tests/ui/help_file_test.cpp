/*
 * Checks that helpFileFor turns the program's path into the path of the .chm file beside it. The
 * cases vary where dots stand in the path, since only a dot in the last part may start an
 * extension.
 */
#include "ui/help_file.h"

#include <gtest/gtest.h>
#include <ostream>

namespace korvane::ui {
namespace {

struct HelpFileCase {
    const char* name;
    const char* programFile;
    const char* helpFile;
};

void PrintTo(const HelpFileCase& c, std::ostream* out) {
    *out << c.name;
}

class HelpFileFor : public testing::TestWithParam<HelpFileCase> {};

TEST_P(HelpFileFor, ReplacesTheExtensionByChm) {
    EXPECT_EQ(helpFileFor(GetParam().programFile), GetParam().helpFile);
}

// Only the last extension goes: korvane.tar.gz gives korvane.tar.chm, while the dot in
// /opt/k.d/korvane belongs to a folder and stays. The backslash separates folders only on Windows,
// hence the condition. The bare name stands last so that the list ends without a comma on either
// platform.
INSTANTIATE_TEST_SUITE_P(
    Names, HelpFileFor,
    testing::Values(HelpFileCase{"extension", "/opt/k/korvane.bin", "/opt/k/korvane.chm"},
                    HelpFileCase{"no_extension", "/opt/k/korvane", "/opt/k/korvane.chm"},
                    HelpFileCase{"dot_in_a_folder_only", "/opt/k.d/korvane", "/opt/k.d/korvane.chm"},
                    HelpFileCase{"last_extension_only", "/opt/korvane.tar.gz", "/opt/korvane.tar.chm"},
                    HelpFileCase{"trailing_dot", "/opt/korvane.", "/opt/korvane.chm"},
#ifdef _WIN32
                    HelpFileCase{"windows_path", "C:\\Program Files\\Korvane\\korvane.exe",
                                 "C:\\Program Files\\Korvane\\korvane.chm"},
                    HelpFileCase{"windows_folder_with_dot", "C:\\k.d\\korvane", "C:\\k.d\\korvane.chm"},
#endif
                    HelpFileCase{"bare_name", "korvane", "korvane.chm"}));

} // namespace
} // namespace korvane::ui
