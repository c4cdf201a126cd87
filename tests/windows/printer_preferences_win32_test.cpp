#include "printing/printer_preferences.h"
#include "support/preferences_location.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <windows.h>

namespace korvane::test {
namespace {

// Writes a value under the store's printer key as something other than Korvane would.
void writeValue(const std::string& location, const std::string& name, DWORD type, const void* data,
                DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (location + "\\Printers").c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST(PrinterPreferencesRegistry, DamagedValuesGiveTheDefaultsAndSayWhich) {
    PreferencesLocation location;
    const DWORD number = 1;
    const std::string garbage = "pages;1;2";
    const std::string tooLong(1000, 'p');
    writeValue(location.path(), "Number", REG_DWORD, &number, sizeof number);
    writeValue(location.path(), "Garbage", REG_SZ, garbage.c_str(), static_cast<DWORD>(garbage.size() + 1));
    writeValue(location.path(), "Long", REG_SZ, tooLong.c_str(), static_cast<DWORD>(tooLong.size() + 1));
    const PrinterPreferencesStore store(location.path());

    for (const std::string name : {"Number", "Garbage", "Long"}) {
        const LoadedPreferences loaded = store.load(name);
        EXPECT_EQ(loaded.preferences, PrinterPreferences{}) << name;
        EXPECT_EQ(loaded.problem, "the printer settings in HKEY_CURRENT_USER\\" + location.path() +
                                      "\\Printers are damaged (value " + name + "), the defaults are used");
    }
}

TEST(PrinterPreferencesRegistry, ValueWithoutATerminatingNullIsRead) {
    PreferencesLocation location;
    const std::string text = "pages,1,2";
    writeValue(location.path(), "Laser", REG_SZ, text.data(), static_cast<DWORD>(text.size()));

    const LoadedPreferences loaded = PrinterPreferencesStore(location.path()).load("Laser");

    EXPECT_EQ(loaded.problem, "");
    EXPECT_EQ(loaded.preferences, (PrinterPreferences{PrintAs::Pages, 1, 2}));
}

// The next run is another process: Windows' own reg.exe must find the choice where it was saved.
TEST(PrinterPreferencesRegistry, SavedChoiceIsThereForAnotherProgram) {
    PreferencesLocation location;
    PrinterPreferencesStore(location.path()).save("Laser", {PrintAs::Pages, 2.5, -1});

    const std::string command = "reg query \"HKCU\\" + location.path() + "\\Printers\" /v Laser";
    FILE* const reg = _popen(command.c_str(), "r");
    ASSERT_NE(reg, nullptr);
    std::string output;
    for (char buffer[256]; std::fgets(buffer, sizeof buffer, reg) != nullptr;) {
        output += buffer;
    }
    EXPECT_EQ(_pclose(reg), 0) << output;
    EXPECT_NE(output.find("REG_SZ"), std::string::npos) << output;
    EXPECT_NE(output.find("pages,2.5,-1"), std::string::npos) << output;
}

} // namespace
} // namespace korvane::test
