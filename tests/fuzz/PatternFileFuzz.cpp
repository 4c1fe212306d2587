// The pattern file reader against a plain reading of its rules, and the round trip of
// what it read: saved and read again, the same patterns.
#include "tests/fuzz/FuzzSupport.h"
#include "platform/PatternFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The file as a line reader with a 256-byte buffer hands it over, one byte at a time.
std::vector<std::string> ReferencePatterns(std::string_view bytes) {
    std::vector<std::string> patterns;
    std::string piece;
    auto take = [&] {
        piece = piece.substr(0, piece.find('\0'));
        while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) {
            piece.pop_back();
        }
        if (!piece.empty() && piece[0] != '#') {
            patterns.push_back(piece);
        }
        piece.clear();
    };
    for (char c : bytes) {
        piece += c;
        if (c == '\n' || piece.size() == 255) {
            take();
        }
    }
    if (!piece.empty()) {
        take();
    }
    return patterns;
}

std::string Joined(const std::vector<std::string>& patterns) {
    std::string text;
    for (const std::string& pattern : patterns) {
        text += "[" + Printable(pattern) + "]";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchFile("dirsift.exp");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WriteScratchFile(path, bytes);
    std::vector<std::string> patterns = platform::LoadPatterns(path);
    std::vector<std::string> expected = ReferencePatterns(bytes);
    if (patterns != expected) {
        Mismatch("read " + Joined(patterns) + ", expected " + Joined(expected));
    }
    if (!platform::SavePatterns(path, patterns)) {
        Mismatch("cannot save " + Joined(patterns));
    }
    std::vector<std::string> again = platform::LoadPatterns(path);
    if (again != patterns) {
        Mismatch("saved " + Joined(patterns) + ", read back " + Joined(again));
    }
    return 0;
}
