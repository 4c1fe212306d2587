// The three-way merge against the plain diff3 of its tests, on small triples: the same
// text and conflicts, and each side given back whole where the other two are equal.
#include "merge3/MergedText.h"
#include "merge3/ThreeWayMerge.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/merge3/ReferenceMerge.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

using namespace merge3;

namespace {

// Each byte a line of its own, ended by LF, so that lines of few kinds come easily; a
// byte '\r' gives a CR LF line and a last byte '.' a last line without LF.
std::string Text(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i + 1 == bytes.size() && bytes[i] == '.') {
            text += '.';
            break;
        }
        text += bytes[i] == '\r' ? "\r\n" : std::string(1, bytes[i]) + "\n";
    }
    return text;
}

std::string Merged(const std::string& newText, const std::string& oldText,
                   const std::string& mergeText, unsigned& conflicts) {
    MergeFiles files;
    files.newLines.LoadWithEnds(newText);
    files.oldLines.LoadWithEnds(oldText);
    files.mergeLines.LoadWithEnds(mergeText);
    const MergeResult result = ThreeWayMerge(files);
    conflicts = result.conflicts;
    return MergedText(files, result, {"N", "O", "M"});
}

void CheckGivesBack(const std::string& side, const std::string& merged, const char* what) {
    if (merged != side) {
        Mismatch(std::string(what) + " is not given back: " + Printable(merged));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string newText = Text(input.ConsumeRandomLengthString(60));
    const std::string oldText = Text(input.ConsumeRandomLengthString(60));
    const std::string mergeText = Text(input.ConsumeRemainingBytesAsString().substr(0, 60));
    unsigned conflicts = 0;
    const std::string merged = Merged(newText, oldText, mergeText, conflicts);
    const ReferenceMerge reference =
        MergeByReference(LinesWithEnds(newText), LinesWithEnds(oldText), LinesWithEnds(mergeText));
    if (merged != reference.text || conflicts != reference.conflicts) {
        Mismatch("merged " + Printable(merged) + ", the reference " + Printable(reference.text));
    }
    unsigned ignored = 0;
    CheckGivesBack(newText, Merged(newText, oldText, oldText, ignored), "the new file");
    CheckGivesBack(mergeText, Merged(oldText, oldText, mergeText, ignored), "the merge copy");
    CheckGivesBack(newText, Merged(newText, oldText, newText, ignored), "the common side");
    return 0;
}
