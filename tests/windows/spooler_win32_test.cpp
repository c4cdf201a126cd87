#include "printing/printer_list.h"
#include "printing/system_spooler.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// These run with no reachable scheduler behind Wine's spooler (CUPS_SERVER points at a closed port);
// printing through a real queue is covered by wine_cups_test.sh.

TEST(Win32SpoolerTest, AnUnknownOrEmptyPrinterNameCannotBeOpened) {
    const auto spooler = makeSystemSpooler();
    for (const std::string name : {"Korvane no such printer", ""}) {
        try {
            spooler->openPrinter(name);
            ADD_FAILURE() << "opened '" << name << "'";
        } catch (const SpoolerError& error) {
            EXPECT_STRNE(error.what(), "") << name;
        }
    }
}

TEST(Win32SpoolerTest, NoPrinterGivesAnEmptyListWithoutError) {
    const auto spooler = makeSystemSpooler();
    EXPECT_TRUE(GetPrinterNames(*spooler).empty());
}

TEST(Win32SpoolerTest, AServerCannotBeChosenForTheWholeProgram) {
    EXPECT_THROW(makeSystemSpooler("printhost:631"), SpoolerError);
}

} // namespace
} // namespace korvane
