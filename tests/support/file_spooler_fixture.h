#pragma once

#include "printing/spooler_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korvane::test {

// A file spooler writing into a fresh folder.
class FileSpoolerTest : public ::testing::Test {
protected:
    void printDocument(const std::string& target, const std::vector<std::string>& writes, bool finish) {
        spooler.openPrinter(target);
        spooler.startDocument("job.txt");
        spooler.startPage();
        for (const auto& bytes : writes) {
            EXPECT_EQ(spooler.writeBytes(bytes), bytes.size());
        }
        spooler.endPage();
        if (finish) {
            spooler.endDocument();
        } else {
            spooler.cancelDocument();
        }
        spooler.closePrinter();
    }

    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempDir dir;
    FileSpooler spooler;
};

} // namespace korvane::test
