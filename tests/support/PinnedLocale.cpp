// Every test program starts in one locale, whatever the user's is: the tests that are
// about a language or a locale set theirs, and the others compare messages, system error
// texts and the output of tools such as diff with the C locale's. Linked into each test
// program itself, so that this runs before its main and before the application reads
// the locale.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool PinLocale() {
    std::vector<std::string> localeVariables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "LC_", 3) == 0) {
            localeVariables.emplace_back(*entry, std::strcspn(*entry, "="));
        }
    }
    for (const std::string& name : localeVariables) {
        ::unsetenv(name.c_str());
    }
    ::unsetenv("LANGUAGE");
    ::unsetenv("DIRSIFT_LANG");
    ::setenv("LANG", "C.UTF-8", 1);
    return true;
}

const bool kPinned = PinLocale();

} // namespace
