#pragma once

#include <string_view>

namespace cli {

// Bytes to standard output through stdio, no check yet.
void PutOut(std::string_view bytes);

// Everything put so far flushed. False when some of it did not arrive (a full disk, a
// closed pipe), with errno telling why.
bool StandardOutputWritten();

// What could not be written, for SayNotWritten.
extern const char* const kReport;
extern const char* const kText;
extern const char* const kUsageText;
extern const char* const kVersion;

// "dirsift: cannot write the WHAT: reason" on standard error in the user's language, the
// reason from errno; what is one of the texts above.
void SayNotWritten(const char* what);

// A whole text on standard output: the exit status, 0, or 2 when it could not be written
// (said on standard error). What a script reads must not pass for the full text.
int PrintText(std::string_view text, const char* what);

} // namespace cli
