#pragma once

#include <stdexcept>
#include <string>

namespace korvane {

// What a printer is sent: the job's ESC/P bytes as they are (the default), or its pages as the
// dot-matrix printer would have printed them, for a printer that does not speak ESC/P.
enum class PrintAs { EscpBytes, Pages };

// What the user chose for one printer.
struct PrinterPreferences {
    PrintAs printAs = PrintAs::EscpBytes;
    double offsetX = 0; // millimetres to the right, to line pages up with pre-printed forms
    double offsetY = 0; // millimetres down
    bool operator==(const PrinterPreferences&) const = default;
};

// Offsets beyond this many millimetres either way are refused: no sheet is that large.
inline constexpr double MaxOffsetMillimetres = 1000;

// A store that cannot be saved to.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedPreferences {
    PrinterPreferences preferences;
    std::string problem; // why the defaults stand in (a damaged or unreadable store); empty otherwise
};

// The choices per printer, kept between runs: a file under $XDG_CONFIG_HOME/korvane (default
// ~/.config/korvane) on POSIX systems, the registry under HKEY_CURRENT_USER\Software\Korvane on
// Windows. Printer names may hold any characters.
class PrinterPreferencesStore {
public:
    // The user's own store.
    PrinterPreferencesStore();
    // A store elsewhere: a folder (POSIX) or a key below HKEY_CURRENT_USER (Windows).
    explicit PrinterPreferencesStore(std::string location);

    // Never throws for a store that is missing, damaged or unreadable: the defaults and the reason.
    LoadedPreferences load(const std::string& printerName) const;
    // Throws PreferencesError with the reason when the store cannot be written; the store is then
    // as it was.
    void save(const std::string& printerName, const PrinterPreferences& preferences) const;

    // Where the store is, for messages.
    const std::string& location() const { return location_; }

private:
    std::string location_;
};

// One printer's choices as the store keeps them, e.g. "pages,2.5,-1"; nothing for a damaged text.
std::string formatPreferences(const PrinterPreferences& preferences);
bool parsePreferences(const std::string& text, PrinterPreferences& preferences);

// Reads "X,Y" in millimetres (decimal point, signs allowed); false for anything else or an offset
// beyond MaxOffsetMillimetres.
bool parseOffset(const std::string& text, double& x, double& y);

} // namespace korvane
