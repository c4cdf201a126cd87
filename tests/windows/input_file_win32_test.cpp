#include "file_holder.h"
#include "printing/in_out_error.h"
#include "printing/input_file.h"
#include "printing/text_file_reader.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace korvane {
namespace {

using test::FileHolder;
using test::TempDir;

// The code and message of the EInOutError that action throws; code 0 when it throws none.
template <typename Action> std::pair<std::int32_t, std::string> failureOf(Action action) {
    try {
        action();
    } catch (const EInOutError& error) {
        return {error.ErrorCode(), error.what()};
    }
    return {0, ""};
}

TEST(Win32SharingTest, OpenFailsWithCode32WhileAnotherProgramWritesTheFile) {
    TempDir dir;
    const std::string name = dir.write("held.txt", "A\r\nB\r\n");
    FileHolder writer(name);

    TTextFileReader reader;
    EXPECT_EQ(failureOf([&] { reader.OpenForReading(name); }),
              (std::pair<std::int32_t, std::string>{32, "I/O error 32"}));

    writer.release();
    reader.OpenForReading(name);
    EXPECT_EQ(reader.ReadNextLine(), "A");
    EXPECT_EQ(reader.ReadNextLine(), "B");
    EXPECT_TRUE(reader.IsAtEnd());
    reader.CloseReader();
}

TEST(Win32SharingTest, OthersMayReadButNotWriteOrDeleteWhileTheFileIsOpen) {
    TempDir dir;
    const std::string name = dir.write("open.txt", "A\r\n");
    TTextFileReader reader;
    reader.OpenForReading(name);

    const auto tryOpen = [&](DWORD access) {
        const HANDLE other =
            CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD error = other == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (other != INVALID_HANDLE_VALUE) {
            CloseHandle(other);
        }
        return error;
    };
    EXPECT_EQ(tryOpen(GENERIC_READ), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(tryOpen(GENERIC_WRITE), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileA(name.c_str()));

    reader.CloseReader();
    EXPECT_EQ(tryOpen(GENERIC_WRITE), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(DeleteFileA(name.c_str()));
}

struct OpenFailureCase {
    const char* what;
    std::string (*name)(const TempDir&);
    std::int32_t code;
    const char* message;
};

void PrintTo(const OpenFailureCase& c, std::ostream* out) {
    *out << c.what;
}

class Win32OpenFailureTest : public testing::TestWithParam<OpenFailureCase> {};

TEST_P(Win32OpenFailureTest, TheSystemsCodeChoosesTheMessage) {
    TempDir dir;
    const std::string name = GetParam().name(dir);
    const auto [code, message] = failureOf([&] { openInputFile(name); });
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Win32OpenFailureTest,
    testing::Values(OpenFailureCase{"MissingFile", [](const TempDir& d) { return d.pathOf("gone.txt"); }, 2,
                                    "File not found"},
                    OpenFailureCase{"MissingFolder",
                                    [](const TempDir& d) { return d.pathOf("gone\\file.txt"); }, 3,
                                    "Invalid filename"},
                    OpenFailureCase{"Folder", [](const TempDir& d) { return d.path().string(); }, 5,
                                    "File access denied"}),
    [](const testing::TestParamInfo<OpenFailureCase>& info) { return std::string(info.param.what); });

struct ExistenceCase {
    const char* what;
    std::string (*name)(const TempDir&); // may create what it names
    bool exists;
};

void PrintTo(const ExistenceCase& c, std::ostream* out) {
    *out << c.what;
}

class Win32IsExistingFileTest : public testing::TestWithParam<ExistenceCase> {};

TEST_P(Win32IsExistingFileTest, TheSystemDecides) {
    TempDir dir;
    EXPECT_EQ(IsExistingFile(GetParam().name(dir)), GetParam().exists);
}

std::string withAttributes(const TempDir& dir, const char* name, DWORD attributes) {
    const std::string file = dir.write(name, "A");
    SetFileAttributesA(file.c_str(), attributes);
    return file;
}

// A file that exists, under a full path of the given length made of nested folders.
std::string fileUnderPathOfLength(const TempDir& dir, std::size_t length) {
    std::wstring path = L"\\\\?\\" + dir.path().wstring();
    std::string ansiPath = dir.path().string();
    while (ansiPath.size() + 1 + 100 < length) {
        const std::string folder(100, 'd');
        ansiPath += "\\" + folder;
        path += L"\\" + std::wstring(folder.begin(), folder.end());
        CreateDirectoryW(path.c_str(), nullptr);
    }
    const std::string file(length - ansiPath.size() - 1, 'f');
    ansiPath += "\\" + file;
    path += L"\\" + std::wstring(file.begin(), file.end());
    const HANDLE created =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot create a file under a long path");
    }
    CloseHandle(created);
    return ansiPath;
}

INSTANTIATE_TEST_SUITE_P(
    Names, Win32IsExistingFileTest,
    testing::Values(
        ExistenceCase{"PlainFile", [](const TempDir& d) { return d.write("a.txt", "A"); }, true},
        ExistenceCase{"ReadOnly",
                      [](const TempDir& d) { return withAttributes(d, "r.txt", FILE_ATTRIBUTE_READONLY); },
                      true},
        ExistenceCase{"Hidden",
                      [](const TempDir& d) { return withAttributes(d, "h.txt", FILE_ATTRIBUTE_HIDDEN); },
                      true},
        ExistenceCase{"System",
                      [](const TempDir& d) { return withAttributes(d, "s.txt", FILE_ATTRIBUTE_SYSTEM); },
                      true},
        ExistenceCase{"Folder", [](const TempDir& d) { return d.path().string(); }, false},
        ExistenceCase{"Missing", [](const TempDir& d) { return d.pathOf("gone.txt"); }, false},
        ExistenceCase{"Asterisk",
                      [](const TempDir& d) {
                          d.write("a.txt", "A");
                          return d.pathOf("*.txt");
                      },
                      false},
        ExistenceCase{"QuestionMark",
                      [](const TempDir& d) {
                          d.write("a.txt", "A");
                          return d.pathOf("?.txt");
                      },
                      false},
        ExistenceCase{"FullPathOf259Bytes", [](const TempDir& d) { return fileUnderPathOfLength(d, 259); },
                      true},
        ExistenceCase{"FullPathOf260Bytes", [](const TempDir& d) { return fileUnderPathOfLength(d, 260); },
                      false}),
    [](const testing::TestParamInfo<ExistenceCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace korvane
