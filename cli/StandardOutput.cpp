/*
 * Sends text to standard output through stdio and checks at the end whether it arrived: PutOut
 * ignores failures, StandardOutputWritten finds them, and SayNotWritten has to follow at once,
 * while errno still holds the reason.
 */
#include "cli/StandardOutput.h"

#include "cli/Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace cli {

void PutOut(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

bool StandardOutputWritten() {
    // The stream's error flag also catches an earlier failed write when the last flush succeeds.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

const char* const kReport = QT_TRANSLATE_NOOP("CommandLine", "一覧");
const char* const kText = QT_TRANSLATE_NOOP("CommandLine", "テキスト");
const char* const kUsageText = QT_TRANSLATE_NOOP("CommandLine", "使い方");
const char* const kVersion = QT_TRANSLATE_NOOP("CommandLine", "版");

void SayNotWritten(const char* what) {
    const std::string reason = std::strerror(errno);
    SayLine(
        Fill(Say(QT_TRANSLATE_NOOP("CommandLine", "%1を書き込めません: %2")), {Say(what), reason}));
}

int PrintText(std::string_view text, const char* what) {
    PutOut(text);
    if (StandardOutputWritten()) {
        return 0;
    }
    SayNotWritten(what);
    return 2;
}

} // namespace cli
