/*
 * Picks the language of the command line's messages, looks up and fills in their texts, and writes
 * them to standard error. The Japanese source text doubles as the key into the catalogue, so
 * Translate falls back to it when it finds no English.
 */
#include "cli/Messages.h"

#include "platform/TerminalText.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace cli {

namespace {

struct CatalogueEntry {
    const char* context;
    const char* source;
    const char* english;
};

constexpr CatalogueEntry kCatalogue[] = {
#include "CommandLineCatalogue.inc"
};

// The first variable that is not empty settles it, whatever it holds: with LC_ALL=C,
// LANG=ja_JP.UTF-8 is not looked at. The character after "ja" is checked so that a longer code
// such as "jav" does not match.
bool FirstChoiceIsJapanese() {
    for (const char* variable : {"DIRSIFT_LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return std::strncmp(value, "ja", 2) == 0 &&
                   (value[2] == '\0' || value[2] == '_' || value[2] == '.' || value[2] == '@' ||
                    value[2] == ':');
        }
    }
    return false;
}

void WriteError(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

bool SpeaksJapanese() {
    // Worked out once, at the first call; later changes to the environment have no effect.
    static const bool japanese = FirstChoiceIsJapanese();
    return japanese;
}

const char* Translate(const char* context, const char* source) {
    if (SpeaksJapanese()) {
        return source;
    }
    for (const CatalogueEntry& entry : kCatalogue) {
        if (std::strcmp(entry.source, source) == 0 && std::strcmp(entry.context, context) == 0) {
            return *entry.english != '\0' ? entry.english : source;
        }
    }
    return source;
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments) {
    return Fill(text, std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

std::string Fill(std::string_view text, std::span<const std::string_view> arguments) {
    std::string filled;
    for (size_t i = 0; i < text.size(); ++i) {
        // One digit after % is read: '1' gives index 0, while '0' wraps to a huge size_t, fails
        // the range test and leaves the text as it is. Inserted arguments are not scanned again,
        // so a %1 inside a path survives.
        const size_t index = i + 1 < text.size() ? size_t(text[i + 1] - '1') : arguments.size();
        if (text[i] == '%' && index < arguments.size()) {
            filled += arguments[index];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

void SayAbout(std::string_view subject, std::string_view reason) {
    WriteError("dirsift: " + platform::ForDescriptor(STDERR_FILENO, subject) + ": " +
               std::string(reason) + "\n");
}

void SayLine(std::string_view text) {
    WriteError("dirsift: " + std::string(text) + "\n");
}

} // namespace cli
