#include "ui/error_text.h"

#include "printing/messages.h"

#include <new>

namespace korvane::ui {

std::string errorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown error";
    }
}

std::string errorBoxText(std::exception_ptr error) {
    return korvane::errorBoxText(errorMessage(error));
}

} // namespace korvane::ui
