/*
 * Checks the text that errorBoxText makes of a caught error. Each case holds an exception pointer
 * and the text expected for it, so one test covers messages with different endings, the reader's
 * own error type, running out of memory and a thrown value that is no exception class.
 */
#include "printing/in_out_error.h"
#include "ui/error_text.h"

#include <gtest/gtest.h>
#include <new>
#include <ostream>
#include <stdexcept>

namespace korvane::ui {
namespace {

struct ErrorCase {
    const char* name;
    // A pointer to the exception can hold a thrown value of any type, even the plain int of the
    // last case.
    std::exception_ptr error;
    std::string shown;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class ErrorBoxText : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorBoxText, IsTheMessageWithTheFullStopRule) {
    EXPECT_EQ(errorBoxText(GetParam().error), GetParam().shown);
}

// Wraps the message without a throw, so that a case can be written in one line.
std::exception_ptr failure(const std::string& message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

// A message ending in a letter, a digit, a slash or a byte above 127 gets a full stop; one ending
// in a full stop, a bracket, an exclamation mark or a blank stays as it is, and so does an empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorBoxText,
    testing::Values(ErrorCase{"ends_in_a_letter", failure("File access denied"), "File access denied."},
                    ErrorCase{"ends_in_a_digit", failure("I/O error 32"), "I/O error 32."},
                    ErrorCase{"ends_in_a_full_stop", failure("Disk full."), "Disk full."},
                    ErrorCase{"ends_in_a_bracket", failure("Failed (x)"), "Failed (x)"},
                    ErrorCase{"ends_in_an_exclamation_mark", failure("Stop!"), "Stop!"},
                    ErrorCase{"ends_in_a_blank", failure("Failed "), "Failed "},
                    ErrorCase{"ends_in_a_slash", failure("a/"), "a/."},
                    ErrorCase{"ends_in_a_byte_above_127", failure("Fehler \xFC"), "Fehler \xFC."},
                    ErrorCase{"empty", failure(""), ""},
                    ErrorCase{"reader_error", std::make_exception_ptr(EInOutError(32)), "I/O error 32."},
                    ErrorCase{"out_of_memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory."},
                    ErrorCase{"not_a_standard_exception", std::make_exception_ptr(42), "Unknown error."}));

} // namespace
} // namespace korvane::ui
