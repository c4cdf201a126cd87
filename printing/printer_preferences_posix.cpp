#include "printer_preferences.h"
#include "spool_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace korvane {
namespace {

// One line per printer: the name with '%', '=', '#', control and non-ASCII bytes written as %XX, then
// '=' and the choices.
constexpr char FileName[] = "printers.conf";
constexpr char Header[] = "# Korvane: what each printer is sent (escp or pages) and its offset in mm\n";
// A settings file larger than this is not one that Korvane wrote.
constexpr std::uintmax_t MaxFileSize = 1 << 20;

std::string userStoreFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
        return std::string(config) + "/korvane";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/korvane";
}

std::string encodeName(const std::string& name) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char byte : name) {
        if (byte < 0x21 || byte > 0x7e || byte == '%' || byte == '=' || byte == '#') {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xf];
        } else {
            encoded += static_cast<char>(byte);
        }
    }
    return encoded;
}

bool decodeName(const std::string& encoded, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            name += encoded[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= encoded.size()) {
            return false;
        }
        for (std::size_t digit = i + 1; digit <= i + 2; ++digit) {
            const char c = encoded[digit];
            const int nibble = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (nibble < 0) {
                return false;
            }
            value = value * 16 + static_cast<unsigned>(nibble);
        }
        name += static_cast<char>(value);
        i += 2;
    }
    return !name.empty();
}

std::string damagedMessage(const std::string& path, int line) {
    return "the printer settings in " + path + " are damaged (line " + std::to_string(line) +
           "), the defaults are used";
}

std::string unreadableMessage(const std::string& path, const std::string& reason) {
    return "cannot read the printer settings " + path + " (" + reason + "), the defaults are used";
}

// The file's entries; problem says why some or all were not read.
struct StoreFile {
    std::map<std::string, std::string> records; // by printer name
    std::string problem;
};

StoreFile readStore(const std::string& path) {
    StoreFile store;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return store;
    }
    if (!error && std::filesystem::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory);
    }
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
    if (error) {
        store.problem = unreadableMessage(path, error.message());
        return store;
    }
    if (size > MaxFileSize) {
        store.problem = damagedMessage(path, 1);
        return store;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        store.problem = unreadableMessage(path, std::strerror(errno));
        return store;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto equals = line.find('=');
        std::string name;
        PrinterPreferences preferences;
        if (equals == std::string::npos || !decodeName(line.substr(0, equals), name) ||
            !parsePreferences(line.substr(equals + 1), preferences)) {
            if (store.problem.empty()) {
                store.problem = damagedMessage(path, number);
            }
            continue;
        }
        store.records[name] = line.substr(equals + 1);
    }
    if (file.bad()) {
        store.problem = unreadableMessage(path, std::strerror(errno));
    }
    return store;
}

} // namespace

PrinterPreferencesStore::PrinterPreferencesStore() : location_(userStoreFolder()) {}

PrinterPreferencesStore::PrinterPreferencesStore(std::string location) : location_(std::move(location)) {}

LoadedPreferences PrinterPreferencesStore::load(const std::string& printerName) const {
    const StoreFile store = readStore(location_ + "/" + FileName);
    LoadedPreferences loaded;
    loaded.problem = store.problem;
    if (const auto record = store.records.find(printerName);
        store.problem.empty() && record != store.records.end()) {
        parsePreferences(record->second, loaded.preferences);
    }
    return loaded;
}

void PrinterPreferencesStore::save(const std::string& printerName,
                                   const PrinterPreferences& preferences) const {
    const std::string path = location_ + "/" + FileName;
    auto fail = [&](const std::string& reason) {
        throw PreferencesError("cannot save the printer settings in " + path + ": " + reason);
    };
    if (printerName.empty()) {
        fail("no printer name");
    }
    // A damaged line is dropped; the entries that were read stay.
    StoreFile store = readStore(path);
    if (std::filesystem::is_directory(path)) {
        fail(std::make_error_code(std::errc::is_a_directory).message());
    }
    // Renaming a new file over a read-only one would work; the file's mode says it should not.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        fail(std::strerror(errno));
    }
    store.records[printerName] = formatPreferences(preferences);
    std::error_code error;
    std::filesystem::create_directories(location_, error);
    if (error) {
        fail(error.message());
    }
    std::ostringstream text;
    text << Header;
    for (const auto& [name, record] : store.records) {
        text << encodeName(name) << '=' << record << '\n';
    }
    try {
        // Written beside the file and renamed over it: a failure leaves the old file whole.
        const std::unique_ptr<SpoolFile> file = openSpoolFile(path);
        file->write(text.str());
        file->deliver();
    } catch (const std::exception& failure) {
        fail(failure.what());
    }
}

} // namespace korvane
