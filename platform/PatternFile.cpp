#include "platform/PatternFile.h"

#include "platform/AtomicFile.h"
#include "platform/PresentFile.h"
#include "platform/SettingsDir.h"

#include <filesystem>

namespace platform {

namespace {

// A line is read into a 256-byte buffer with its terminating NUL, so no piece is longer.
constexpr size_t kPieceBytes = 255;

// A read error ends the bytes as the end of the file would.
void ReadAll(PresentFile& file, std::string& bytes) {
    char buffer[65536];
    for (ssize_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// One piece as a line reader with a 256-byte buffer hands it over: up to 255 bytes, ending
// after the first LF; the piece then counts up to its first NUL.
std::string_view NextPiece(std::string_view bytes, size_t& pos) {
    std::string_view piece = bytes.substr(pos, kPieceBytes);
    if (size_t lf = piece.find('\n'); lf != std::string_view::npos) {
        piece = piece.substr(0, lf + 1);
    }
    pos += piece.size();
    return piece.substr(0, piece.find('\0'));
}

std::string_view StripLineEnd(std::string_view piece) {
    while (!piece.empty() && (piece.back() == '\r' || piece.back() == '\n')) {
        piece.remove_suffix(1);
    }
    return piece;
}

} // namespace

// The report is no setting: it lives with the program's state.
PatternFiles PatternFilePaths() {
    PatternFiles files = PatternFilePathsFor(SettingsExecutablePath());
    files.reportFile = ReportFilePath();
    return files;
}

PatternFiles PatternFilePathsFor(const std::string& executablePath) {
    size_t slash = executablePath.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = executablePath.rfind('.');
    PatternFiles files;
    if (dot != std::string::npos && dot >= nameStart) {
        files.patternFile = executablePath.substr(0, dot) + ".exp";
    } else {
        files.patternFile = executablePath + ".exp";
    }
    files.reportFile = slash == std::string::npos ? std::string("Result.txt")
                                                  : executablePath.substr(0, slash) + "/Result.txt";
    return files;
}

std::vector<std::string> LoadPatterns(const std::string& patternFile) {
    PresentFile file(patternFile);
    if (!file.IsOpen()) {
        return {"*"};
    }
    std::string bytes;
    ReadAll(file, bytes);
    return ParsePatterns(bytes);
}

std::vector<std::string> ParsePatterns(std::string_view bytes) {
    std::vector<std::string> patterns;
    for (size_t pos = 0; pos < bytes.size();) {
        std::string_view line = StripLineEnd(NextPiece(bytes, pos));
        if (!line.empty() && line.front() != '#') {
            patterns.emplace_back(line);
        }
    }
    return patterns;
}

bool SavePatterns(const std::string& patternFile, const std::vector<std::string>& patterns) {
    std::string bytes;
    for (const std::string& pattern : patterns) {
        bytes += pattern;
        bytes += '\n';
    }
    std::filesystem::path parent = std::filesystem::path(patternFile).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
    }
    return WriteFileAtomically(patternFile, bytes);
}

} // namespace platform
