#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

// A Windows ANSI code page and the OEM (DOS) code page that goes with it, e.g. 1251 and 866.
struct CodePagePair {
    int ansi = 1252;
    int oem = 437;
    bool operator==(const CodePagePair&) const = default;
};

// "1251:866" -> {1251, 866}; nothing for anything else.
std::optional<CodePagePair> parseCodePagePair(std::string_view text);

// The pair Windows uses for a locale's language, e.g. "ru_RU.UTF-8" -> 1251:866.
CodePagePair codePagesForLocale(std::string_view localeName);

// Every pair that codePagesForLocale gives, each once.
std::span<const CodePagePair> localeCodePagePairs();

// KORVANE_CODEPAGES when it holds a valid pair, else the pair of the user's locale.
CodePagePair defaultCodePages();

// Chooses the pair ConvertToOem uses from now on; throws std::invalid_argument when the
// system cannot convert between them. Without a call the default pair is used.
void SetCodePages(CodePagePair pair);

// ANSI to OEM, byte for byte: the result has the argument's length. A character without an OEM
// counterpart becomes Windows' look-alike for it (best fit: (C) -> c, an en dash -> -), or '?'.
std::string ConvertToOem(std::string_view ansi);

// The byte to print for an ANSI byte whose conversion gave `oem`. The DOS code pages draw some
// characters in the control range (a bullet at 07, the section sign at 15): a printer obeys such a
// byte instead of printing it, so a character that is no control becomes '?' there.
char printableOemByte(char ansi, char oem);

// The same conversion over the bytes where they stand, for the job's per-line path.
void convertToOemInPlace(std::span<char> bytes);

} // namespace korvane
