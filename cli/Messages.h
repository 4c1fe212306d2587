#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// The command line marks its texts as the windows mark theirs, so that the translation
// tools take them into translations/dirsift_en.ts with the windows' texts. The command
// line has no Qt: here the mark only names the text, Translate finds its translation.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace cli {

// Whether the command line speaks Japanese: as the windows choose their language, by the
// first of DIRSIFT_LANG, LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set; every other
// language (and none) gets English.
bool SpeaksJapanese();

// The text in the user's language: the Japanese source, or its English from the windows'
// translation file (built into the program as the catalogue that cli/Catalogue.cmake
// makes); the source when the file has none.
const char* Translate(const char* context, const char* source);

// A text of the command line's own context, "CommandLine".
inline const char* Say(const char* source) {
    return Translate("CommandLine", source);
}

// The text with %1, %2... replaced by the arguments in their order, as Qt's arg() does.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> arguments);
std::string Fill(std::string_view text, std::span<const std::string_view> arguments);

// "dirsift: SUBJECT: REASON" and a line feed on standard error, the subject (a path, an
// option) escaped when standard error is a terminal.
void SayAbout(std::string_view subject, std::string_view reason);

// "dirsift: TEXT" and a line feed on standard error.
void SayLine(std::string_view text);

} // namespace cli
