/*
 * Tests which flags, level and structure size are picked for a platform, and how printer names are
 * read with a size query followed by one filling call. FakeSpooler hands enumeratePrinterNames a
 * callable that answers both calls from its own name list and records the arguments. A test sets
 * the fake's switches first, runs the enumeration and then inspects the recorded calls. The same
 * variant must go to the fake and to the function, or the two would disagree about the memory
 * layout.
 */
#include "printing/printer_enumeration.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace korvane {
namespace {

struct VariantCase {
    std::uint32_t platformId;
    std::size_t pointerSize;
    EnumerationVariant expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case;
// pointerSize 8 prints as "64-bit".
void PrintTo(const VariantCase& c, std::ostream* out) {
    *out << "platform " << c.platformId << ", " << c.pointerSize * 8 << "-bit";
}

class EnumerationVariantTest : public testing::TestWithParam<VariantCase> {};

TEST_P(EnumerationVariantTest, FlagsLevelAndStructureSizeFollowThePlatform) {
    const VariantCase& c = GetParam();
    EXPECT_EQ(enumerationVariant(c.platformId, c.pointerSize), c.expected);
}

// NT (2): local and connected printers, PRINTER_INFO_4; Win32s (0), 9x (1) and anything else:
// local printers only, PRINTER_INFO_5. Sizes for 32-bit and 64-bit processes.
INSTANTIATE_TEST_SUITE_P(Platforms, EnumerationVariantTest,
                         testing::Values(VariantCase{2, 4, {6, 4, 12}}, VariantCase{2, 8, {6, 4, 24}},
                                         VariantCase{1, 4, {2, 5, 20}}, VariantCase{1, 8, {2, 5, 32}},
                                         VariantCase{0, 4, {2, 5, 20}}, VariantCase{3, 8, {2, 5, 32}}));

// Stands in for EnumPrintersA: holds structures whose first member points at a name, laid out with
// the variant's structure size, and records every call.
class FakeSpooler {
public:
    struct Call {
        std::uint32_t flags;
        std::uint32_t level;
        bool withBuffer;
        std::uint32_t bufferSize;
    };

    // The variant must equal the one given to enumeratePrinterNames, since its structureSize
    // decides where each name pointer is written.
    FakeSpooler(EnumerationVariant variant, std::vector<std::string> names)
        : variant_(variant), names_(std::move(names)) {}

    // Extra bytes the spooler will ask for on the second call, as when a printer was added meanwhile.
    std::uint32_t growthBeforeSecondCall = 0;
    // Whether the size query reports anything at all.
    bool answersSizeQuery = true;
    // One entry for each call in order, so the size query is calls[0] and the filling call
    // calls[1].
    std::vector<Call> calls;

    // The returned callable captures this, so the fake must outlive it and must not be moved while
    // it is in use.
    EnumPrintersCall call() {
        return [this](std::uint32_t flags, std::uint32_t level, unsigned char* buffer,
                      std::uint32_t bufferSize, std::uint32_t& needed, std::uint32_t& returned) {
            calls.push_back({flags, level, buffer != nullptr, bufferSize});
            // The current call is already recorded, so size() is 1 during the size query and
            // growth counts from the second call on. With 24-byte structures, "Epson LX-350" and
            // "Star LC-10" need 48 + 13 + 11 = 72 bytes at first; a growth of 40 makes that 112.
            const std::uint32_t size = requiredSize() + (calls.size() > 1 ? growthBeforeSecondCall : 0);
            if (buffer == nullptr) {
                // Without an answer, needed keeps whatever the caller put there, which shows
                // whether the caller initialised it.
                needed = answersSizeQuery ? size : needed;
                returned = 0;
                return false; // as Windows: the size query fails with ERROR_INSUFFICIENT_BUFFER
            }
            needed = size;
            if (bufferSize < size) {
                returned = 0;
                return false;
            }
            // The texts are packed behind the whole structure array, in the same buffer, so the
            // name pointers stay valid only as long as that buffer.
            unsigned char* strings = buffer + names_.size() * variant_.structureSize;
            for (std::size_t i = 0; i < names_.size(); ++i) {
                const char* name = reinterpret_cast<const char*>(strings);
                // Only the leading pointer of each structure is written. Copying its bytes avoids
                // any demand on the buffer's alignment, and the other members are left as they
                // were.
                std::memcpy(buffer + i * variant_.structureSize, &name, sizeof name);
                // The extra byte copies the terminating zero; an empty name therefore still takes
                // one byte.
                std::memcpy(strings, names_[i].c_str(), names_[i].size() + 1);
                strings += names_[i].size() + 1;
            }
            returned = static_cast<std::uint32_t>(names_.size());
            return true;
        };
    }

private:
    // Size of the structures plus the terminated names, the same layout the callable fills in.
    // With no names it is 0, which is how the size query tells the caller that there is nothing to
    // fetch.
    std::uint32_t requiredSize() const {
        if (names_.empty()) {
            return 0;
        }
        std::size_t size = names_.size() * variant_.structureSize;
        for (const auto& name : names_) {
            size += name.size() + 1;
        }
        return static_cast<std::uint32_t>(size);
    }

    EnumerationVariant variant_;
    std::vector<std::string> names_;
};

class PrinterEnumerationTest : public testing::TestWithParam<std::uint32_t> {
protected:
    // Called without a pointer size, so the default argument applies and the layout suits the
    // pointers that the fake really writes.
    EnumerationVariant variant() const { return enumerationVariant(GetParam()); }
};

TEST_P(PrinterEnumerationTest, NamesComeInTheSpoolersOrderWithDuplicates) {
    // The list holds a duplicate, a network name with backslashes and an empty name, so sorting,
    // merging or skipping entries would each break the comparison.
    const std::vector<std::string> names{"Epson LX-350", "\\\\office\\FX-890", "Epson LX-350", ""};
    FakeSpooler spooler(variant(), names);

    EXPECT_EQ(enumeratePrinterNames(variant(), spooler.call()), names);

    ASSERT_EQ(spooler.calls.size(), 2u);
    for (const auto& call : spooler.calls) {
        EXPECT_EQ(call.flags, variant().flags);
        EXPECT_EQ(call.level, variant().level);
    }
    EXPECT_FALSE(spooler.calls[0].withBuffer);
    EXPECT_EQ(spooler.calls[0].bufferSize, 0u);
    EXPECT_TRUE(spooler.calls[1].withBuffer);
    // Worked out apart from the fake: the four terminated names take 13 + 16 + 13 + 1 = 43 bytes,
    // so with 24-byte structures the buffer must be 96 + 43 = 139 bytes, neither more nor less.
    std::size_t expectedSize = names.size() * variant().structureSize;
    for (const auto& name : names) {
        expectedSize += name.size() + 1;
    }
    EXPECT_EQ(spooler.calls[1].bufferSize, expectedSize);
}

TEST_P(PrinterEnumerationTest, NoPrinterGivesAnEmptyListAfterTheSizeQueryAlone) {
    FakeSpooler spooler(variant(), {});
    EXPECT_TRUE(enumeratePrinterNames(variant(), spooler.call()).empty());
    // A single recorded call shows that no buffer was offered once the needed size was 0.
    EXPECT_EQ(spooler.calls.size(), 1u);
}

TEST_P(PrinterEnumerationTest, ASizeQueryThatReportsNothingGivesAnEmptyList) {
    FakeSpooler spooler(variant(), {"Epson LX-350"});
    spooler.answersSizeQuery = false;
    EXPECT_TRUE(enumeratePrinterNames(variant(), spooler.call()).empty());
    EXPECT_EQ(spooler.calls.size(), 1u);
}

TEST_P(PrinterEnumerationTest, APrinterAddedBetweenTheCallsGivesAnEmptyListWithoutRetry) {
    FakeSpooler spooler(variant(), {"Epson LX-350", "Star LC-10"});
    // The buffer is sized from the first answer, so the second call finds it 40 bytes short and
    // fails. Exactly two calls then prove that the new size was not tried.
    spooler.growthBeforeSecondCall = 40;
    EXPECT_TRUE(enumeratePrinterNames(variant(), spooler.call()).empty());
    EXPECT_EQ(spooler.calls.size(), 2u);
}

TEST_P(PrinterEnumerationTest, ACountBeyondTheBufferIsCutToTheStructuresThatFit) {
    const EnumerationVariant v = variant();
    const EnumPrintersCall overstating = [&](std::uint32_t, std::uint32_t, unsigned char* buffer,
                                             std::uint32_t bufferSize, std::uint32_t& needed,
                                             std::uint32_t& returned) {
        // Room for one structure and the two bytes of "A" with its terminator. For a structure
        // size of 24 that is 26 bytes, and 26 / 24 leaves one whole structure.
        needed = static_cast<std::uint32_t>(v.structureSize + 2);
        if (buffer == nullptr) {
            return false;
        }
        const char* name = reinterpret_cast<const char*>(buffer + v.structureSize);
        std::memcpy(buffer, &name, sizeof name);
        std::memcpy(buffer + v.structureSize, "A", 2);
        // Trusting this count would read structures far past the end of the buffer; the expected
        // result is the single name that fits.
        returned = 1000;
        return bufferSize >= needed;
    };
    EXPECT_EQ(enumeratePrinterNames(v, overstating), std::vector<std::string>{"A"});
}

// One platform id for each variant. The generator gives readable test names, which must differ
// within the suite.
INSTANTIATE_TEST_SUITE_P(BothVariants, PrinterEnumerationTest, testing::Values(PlatformWin32Nt, 1u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return info.param == PlatformWin32Nt ? std::string("NtLevel4")
                                                                  : std::string("OtherLevel5");
                         });

} // namespace
} // namespace korvane
