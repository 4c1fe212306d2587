/*
 * Merges three files held in memory and reports the outcome as text, messages and an exit status.
 * LoadMergeFiles fills a MergeFiles, ThreeWayMerge works out a MergeResult from it, and both go to
 * either PrintMerged or WriteMerged, which render the text with the same labels. No merged text is
 * written before loading and merging have succeeded. Conflicts are announced only once the text is
 * out, so a failed write gives 2 even when there are conflicts.
 */
#include "cli/Merge3Command.h"

#include "cli/Messages.h"
#include "cli/PieceOutput.h"
#include "cli/RunWording.h"
#include "merge3/MergedText.h"
#include "merge3/PreparedMerge.h"
#include "platform/AtomicFile.h"
#include "platform/QuitSignal.h"
#include "platform/TerminalText.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using namespace merge3;

namespace cli {

namespace {

int SayBinary(const std::string& path) {
    SayAbout(path, Say(QT_TRANSLATE_NOOP("CommandLine", "バイナリファイルはマージできません")));
    return 2;
}

// Labels go by position, and a short list is filled up from the paths: given {"A"} yields A, then
// the old and merge paths. An empty label that was given stays empty.
MergeLabels LabelsOf(const MergePaths& paths, const std::vector<std::string>& given) {
    const auto label = [&](size_t index, const std::string& path) {
        return index < given.size() ? given[index] : path;
    };
    return {label(0, paths.newFile), label(1, paths.oldFile), label(2, paths.mergeFile)};
}

// On a terminal the files' bytes cannot drive it: their control bytes are shown escaped,
// tabs and line feeds excepted.
bool PrintMerged(const MergeFiles& files, const MergeResult& result, const MergeLabels& labels) {
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    PieceOutput out(terminal);
    PutMergedText(files, result, labels, [&](std::string_view piece) {
        if (terminal) {
            out.Put(platform::EscapeControls(piece, "\t\n"));
        } else {
            // A pipe or a redirected file gets the bytes unchanged.
            out.Put(piece);
        }
    });
    return out.Finish();
}

bool WriteMerged(const std::string& path, const MergeFiles& files, const MergeResult& result,
                 const MergeLabels& labels) {
    if (platform::WriteFileAtomically(path, MergedText(files, result, labels))) {
        return true;
    }
    // Taken at once, since the translation and output calls below may change errno.
    const std::string reason = std::strerror(errno);
    SayAbout(path, Fill(Say(QT_TRANSLATE_NOOP("CommandLine", "書き込めません: %1")), {reason}));
    return false;
}

} // namespace

// The work cannot look at a quit request on its way: a quit signal ends it at once, and
// a file named by -o is then still the old one.
int RunMerge3Command(const MergePaths& paths, const Merge3Choices& choices) {
    platform::ExitAtQuitSignal("");
    MergeFiles files;
    MergeResult result;
    // Memory can run out while loading as well as while merging; both end with status 2, before
    // any merged text is written.
    try {
        const LoadFailure failure = LoadMergeFiles(paths, files);
        if (failure.kind == LoadFailure::Kind::Unreadable) {
            return SayCannotRead(paths.Of(failure.file));
        }
        if (failure.kind == LoadFailure::Kind::Binary) {
            return SayBinary(paths.Of(failure.file));
        }
        result = ThreeWayMerge(files);
    } catch (const std::bad_alloc&) {
        SayLine(
            Say(QT_TRANSLATE_NOOP("CommandLine", "ファイルをマージするにはメモリが足りません")));
        return 2;
    }
    const MergeLabels labels = LabelsOf(paths, choices.labels);
    const bool written = choices.output.empty()
                             ? PrintMerged(files, result, labels)
                             : WriteMerged(choices.output, files, result, labels);
    if (!written) {
        return 2;
    }
    // Conflicts do not hold back the text: by now it is written, and they only change the status.
    if (result.conflicts > 0) {
        SayLine(result.conflicts == 1
                    ? std::string(Say(QT_TRANSLATE_NOOP("CommandLine", "衝突が 1 個あります")))
                    : Fill(Say(QT_TRANSLATE_NOOP("CommandLine", "衝突が %1 個あります")),
                           {std::to_string(result.conflicts)}));
        return 1;
    }
    return 0;
}

} // namespace cli
