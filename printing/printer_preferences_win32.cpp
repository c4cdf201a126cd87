#include "printer_preferences.h"
#include "win32_error.h"

#include <windows.h>

namespace korvane {
namespace {

// Each printer is a string value of this key, named after the printer: value names may hold any
// character, key names may not hold a backslash.
constexpr char PrintersKey[] = "Printers";
constexpr char UserStore[] = "Software\\Korvane";
// A value longer than this is not one that Korvane wrote.
constexpr DWORD MaxValueSize = 256;

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

std::string displayName(const std::string& location) {
    return "HKEY_CURRENT_USER\\" + location + "\\" + PrintersKey;
}

std::string unreadableMessage(const std::string& where, LSTATUS status) {
    return "cannot read the printer settings " + where + " (" + win32ErrorText(static_cast<DWORD>(status)) +
           "), the defaults are used";
}

std::string damagedValueMessage(const std::string& where, const std::string& printerName) {
    return "the printer settings in " + where + " are damaged (value " + printerName +
           "), the defaults are used";
}

} // namespace

PrinterPreferencesStore::PrinterPreferencesStore() : location_(UserStore) {}

PrinterPreferencesStore::PrinterPreferencesStore(std::string location) : location_(std::move(location)) {}

LoadedPreferences PrinterPreferencesStore::load(const std::string& printerName) const {
    LoadedPreferences loaded;
    const std::string where = displayName(location_);
    const std::string keyPath = location_ + "\\" + PrintersKey;
    RegistryKey key;
    LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, key.out());
    if (status == ERROR_FILE_NOT_FOUND) {
        return loaded;
    }
    if (status != ERROR_SUCCESS) {
        loaded.problem = unreadableMessage(where, status);
        return loaded;
    }
    DWORD type = 0;
    char value[MaxValueSize + 1] = {};
    DWORD size = MaxValueSize;
    status = RegQueryValueExA(key.get(), printerName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value),
                              &size);
    if (status == ERROR_FILE_NOT_FOUND) {
        return loaded;
    }
    if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && type != REG_SZ)) {
        loaded.problem = damagedValueMessage(where, printerName);
        return loaded;
    }
    if (status != ERROR_SUCCESS) {
        loaded.problem = unreadableMessage(where, status);
        return loaded;
    }
    // A REG_SZ value need not end in a null; the buffer has room for one.
    value[size] = '\0';
    if (!parsePreferences(value, loaded.preferences)) {
        loaded.problem = damagedValueMessage(where, printerName);
    }
    return loaded;
}

void PrinterPreferencesStore::save(const std::string& printerName,
                                   const PrinterPreferences& preferences) const {
    const std::string where = displayName(location_);
    auto fail = [&](const std::string& reason) {
        throw PreferencesError("cannot save the printer settings in " + where + ": " + reason);
    };
    if (printerName.empty()) {
        fail("no printer name");
    }
    const std::string keyPath = location_ + "\\" + PrintersKey;
    RegistryKey key;
    LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, key.out(), nullptr);
    if (status != ERROR_SUCCESS) {
        fail(win32ErrorText(static_cast<DWORD>(status)));
    }
    const std::string record = formatPreferences(preferences);
    status =
        RegSetValueExA(key.get(), printerName.c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(record.c_str()), static_cast<DWORD>(record.size() + 1));
    if (status != ERROR_SUCCESS) {
        fail(win32ErrorText(static_cast<DWORD>(status)));
    }
}

} // namespace korvane
