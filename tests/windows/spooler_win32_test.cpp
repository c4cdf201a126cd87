#include "printing/printer_list.h"
#include "printing/system_spooler.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// These run with no reachable scheduler behind Wine's spooler (CUPS_SERVER points at a closed port);
// printing through a real queue is covered by wine_cups_test.sh.

TEST(Win32SpoolerTest, AnUnknownPrinterCannotBeOpened) {
    const auto spooler = makeSystemSpooler();
    try {
        spooler->openPrinter("Korvane no such printer");
        ADD_FAILURE() << "opened a printer that does not exist";
    } catch (const SpoolerError& error) {
        EXPECT_STRNE(error.what(), "");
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
