#include "code_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <vector>

namespace korvane {
namespace {

struct LanguagePair {
    std::string_view language;
    CodePagePair pair;
};

// Windows' ANSI and OEM code pages by language.
constexpr CodePagePair Western{1252, 850};
constexpr CodePagePair CentralEuropean{1250, 852};
constexpr CodePagePair Cyrillic{1251, 866};
constexpr CodePagePair Baltic{1257, 775};
constexpr CodePagePair UnitedStates{1252, 437};
constexpr std::array<LanguagePair, 37> LanguagePairs{{
    {"ru", Cyrillic},        {"uk", Cyrillic},        {"be", Cyrillic},        {"bg", Cyrillic},
    {"mk", Cyrillic},        {"sr", Cyrillic},        {"kk", Cyrillic},        {"ky", Cyrillic},
    {"tt", Cyrillic},        {"mn", Cyrillic},        {"pl", CentralEuropean}, {"cs", CentralEuropean},
    {"sk", CentralEuropean}, {"hu", CentralEuropean}, {"sl", CentralEuropean}, {"hr", CentralEuropean},
    {"ro", CentralEuropean}, {"sq", CentralEuropean}, {"bs", CentralEuropean}, {"de", Western},
    {"fr", Western},         {"es", Western},         {"it", Western},         {"pt", Western},
    {"nl", Western},         {"da", Western},         {"sv", Western},         {"fi", Western},
    {"nb", Western},         {"nn", Western},         {"no", Western},         {"is", Western},
    {"ca", Western},         {"el", {1253, 737}},     {"tr", {1254, 857}},     {"he", {1255, 862}},
    {"lt", Baltic},
}};

std::optional<int> parseCodePage(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::string_view localeFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

} // namespace

std::optional<CodePagePair> parseCodePagePair(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto ansi = parseCodePage(text.substr(0, colon));
    const auto oem = parseCodePage(text.substr(colon + 1));
    if (!ansi || !oem) {
        return std::nullopt;
    }
    return CodePagePair{*ansi, *oem};
}

CodePagePair codePagesForLocale(std::string_view localeName) {
    const auto language = localeName.substr(0, localeName.find_first_of("_.@"));
    if (language == "en") {
        // Windows gives US English the old IBM PC page, the other English locales 850.
        const bool unitedStates = localeName.substr(language.size()).starts_with("_US");
        return unitedStates ? UnitedStates : Western;
    }
    for (const auto& entry : LanguagePairs) {
        if (entry.language == language) {
            return entry.pair;
        }
    }
    return UnitedStates;
}

std::span<const CodePagePair> localeCodePagePairs() {
    static const std::vector<CodePagePair> pairs = [] {
        std::vector<CodePagePair> distinct{UnitedStates};
        for (const auto& entry : LanguagePairs) {
            if (std::ranges::find(distinct, entry.pair) == distinct.end()) {
                distinct.push_back(entry.pair);
            }
        }
        return distinct;
    }();
    return pairs;
}

char printableOemByte(char ansi, char oem) {
    const bool control = static_cast<unsigned char>(oem) < 0x20 || oem == 0x7F;
    return control && oem != ansi ? '?' : oem;
}

std::string ConvertToOem(std::string_view ansi) {
    std::string oem(ansi);
    convertToOemInPlace(oem);
    return oem;
}

CodePagePair defaultCodePages() {
    if (const char* chosen = std::getenv("KORVANE_CODEPAGES"); chosen != nullptr) {
        if (const auto pair = parseCodePagePair(chosen)) {
            return *pair;
        }
    }
    return codePagesForLocale(localeFromEnvironment());
}

} // namespace korvane
