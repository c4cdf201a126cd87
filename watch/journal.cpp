#include "journal.h"

#include "durable_files.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvane::watch {
namespace {

namespace fs = std::filesystem;

constexpr char Heading[] = "korvane-watch journal 1";
constexpr std::string_view EntryExtension = ".entry";
constexpr std::string_view StateNames[] = {"claimed", "sending", "confirmed", "failed"};

// Names and reasons may hold any byte but NUL; a line break or backslash is escaped.
std::string escape(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string unescape(const std::string& text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) {
            plain += text[++at] == 'n' ? '\n' : text[at];
        } else {
            plain += text[at];
        }
    }
    return plain;
}

template <typename Number> Number parseNumber(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw std::runtime_error("not a number: " + text);
    }
    return value;
}

EntryState parseState(const std::string& text) {
    for (std::size_t index = 0; index < std::size(StateNames); ++index) {
        if (text == StateNames[index]) {
            return static_cast<EntryState>(index);
        }
    }
    throw std::runtime_error("unknown state: " + text);
}

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

std::string entryText(const JournalEntry& entry) {
    std::ostringstream text;
    text << Heading << "\nnumber " << entry.number << "\nname " << escape(entry.name) << "\nstate "
         << StateNames[static_cast<std::size_t>(entry.state)] << "\nprinter " << escape(entry.printer)
         << "\njob " << entry.jobId << "\nreason " << escape(entry.reason) << "\n";
    return text.str();
}

JournalEntry parseEntry(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != Heading) {
        throw std::runtime_error("not a journal entry");
    }
    JournalEntry entry;
    int fields = 0;
    while (std::getline(lines, line)) {
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (key == "number") {
            entry.number = parseNumber<std::uint64_t>(value);
        } else if (key == "name") {
            entry.name = unescape(value);
        } else if (key == "state") {
            entry.state = parseState(value);
        } else if (key == "printer") {
            entry.printer = unescape(value);
        } else if (key == "job") {
            entry.jobId = parseNumber<std::int64_t>(value);
        } else if (key == "reason") {
            entry.reason = unescape(value);
        } else {
            continue;
        }
        ++fields;
    }
    // A torn entry cannot be: each is written whole and renamed into place.
    if (fields != 6 || entry.number == 0 || entry.name.empty()) {
        throw std::runtime_error("an incomplete journal entry");
    }
    return entry;
}

Journal::Journal(const fs::path& folder) : claimFolder_(folder / ".korvane") {
    fs::create_directory(claimFolder_);
    for (const auto& file : fs::directory_iterator(claimFolder_)) {
        // A step that a crash cut short mid-write never happened: its entry still tells the step before.
        if (isUnfinishedWrite(file.path())) {
            removeDurably(file.path());
            continue;
        }
        const std::string stem = file.path().stem().string();
        if (stem.find_first_not_of("0123456789") == std::string::npos && !stem.empty()) {
            next_ = std::max(next_, parseNumber<std::uint64_t>(stem) + 1);
        }
    }
}

fs::path Journal::claimedFile(const JournalEntry& entry) const {
    return claimFolder_ / std::to_string(entry.number);
}

fs::path Journal::entryFile(std::uint64_t number) const {
    return claimFolder_ / (std::to_string(number) + std::string(EntryExtension));
}

std::vector<JournalEntry> Journal::unfinished() const {
    std::vector<JournalEntry> entries;
    for (const auto& file : fs::directory_iterator(claimFolder_)) {
        if (file.path().extension() != EntryExtension) {
            continue;
        }
        try {
            entries.push_back(parseEntry(readWhole(file.path())));
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(file.path().string() + ": " + error.what());
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const JournalEntry& a, const JournalEntry& b) { return a.number < b.number; });
    return entries;
}

JournalEntry Journal::open(const std::string& name) {
    JournalEntry entry;
    entry.number = next_++;
    entry.name = name;
    record(entry);
    return entry;
}

void Journal::record(const JournalEntry& entry) {
    writeDurably(entryFile(entry.number), entryText(entry));
}

void Journal::close(const JournalEntry& entry) {
    removeDurably(entryFile(entry.number));
}

} // namespace korvane::watch
