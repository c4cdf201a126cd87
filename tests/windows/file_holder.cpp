#include "file_holder.h"

#include <stdexcept>
#include <vector>

namespace korvane::test {
namespace {

std::string besideThisProgram(const std::string& name) {
    std::vector<char> path(MAX_PATH * 4);
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::string self(path.data(), length);
    return self.substr(0, self.find_last_of("\\/") + 1) + name;
}

class Pipe {
public:
    Pipe() {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (!CreatePipe(&read, &write, &inheritable, 0)) {
            throw std::runtime_error("CreatePipe failed");
        }
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() { close(read); }
    void closeWrite() { close(write); }
    HANDLE read = nullptr;
    HANDLE write = nullptr;

private:
    static void close(HANDLE& handle) {
        if (handle != nullptr) {
            CloseHandle(handle);
            handle = nullptr;
        }
    }
};

} // namespace

FileHolder::FileHolder(const std::string& fileName) {
    Pipe input;
    Pipe output;
    SetHandleInformation(input.write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output.read, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.read;
    startup.hStdOutput = output.write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string commandLine = "\"" + besideThisProgram("hold_file_open.exe") + "\" \"" + fileName + "\"";
    PROCESS_INFORMATION child{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &child)) {
        throw std::runtime_error("cannot start " + commandLine);
    }
    CloseHandle(child.hThread);
    process_ = child.hProcess;
    input.closeRead();
    output.closeWrite();
    input_ = input.write;
    input.write = nullptr;

    // Wait until the child says it holds the file.
    std::string said;
    char c = 0;
    DWORD count = 0;
    while (said.find('\n') == std::string::npos && ReadFile(output.read, &c, 1, &count, nullptr) &&
           count == 1) {
        said += c;
    }
    if (said.rfind("open", 0) != 0) {
        release();
        throw std::runtime_error("hold_file_open did not open " + fileName);
    }
}

FileHolder::~FileHolder() {
    release();
}

void FileHolder::release() {
    if (input_ != nullptr) {
        CloseHandle(input_);
        input_ = nullptr;
    }
    if (process_ != nullptr) {
        WaitForSingleObject(process_, 30000);
        CloseHandle(process_);
        process_ = nullptr;
    }
}

} // namespace korvane::test
