#include "engine/Report.h"

#include "platform/NameEscape.h"

namespace engine {

namespace {

// A name with a line break would read as two entries.
std::string ReportName(const std::string& name) {
    return platform::EscapeName(name, platform::NameEscape::ReportLine);
}

void AppendSection(std::string& report, ResultKind kind, const std::vector<std::string>& paths) {
    const std::string tag = ResultTag(kind);
    report += "\n";
    report.append(tag, 0, tag.size() - 1);
    report += "\n\n";
    for (const std::string& path : paths) {
        report += ReportName(path);
        report += '\n';
    }
}

// The moved files as "OLD → NEW", with the share of common lines where the bytes differ.
void AppendMovedSection(std::string& report, const std::vector<MovedFile>& moves) {
    report += "\n[移動]\n\n";
    for (const MovedFile& move : moves) {
        report += ReportName(move.from);
        report += " → ";
        report += ReportName(move.path);
        if (move.similarity < 100) {
            report += " (" + std::to_string(move.similarity) + "%)";
        }
        report += '\n';
    }
}

} // namespace

std::string FormatReport(const RunResult& result) {
    std::string report = "新ディレクトリ : " + ReportName(result.Root(Side::New)) + "\n";
    report += "旧ディレクトリ : " + ReportName(result.Root(Side::Old)) + "\n";
    // Reports without unreadable files, of runs that looked for no moved files, stay as
    // they always were.
    for (ResultKind kind : kResultKinds) {
        if (kind != ResultKind::Unreadable || !result.unreadable.empty()) {
            AppendSection(report, kind, result.Paths(kind));
        }
        if (kind == ResultKind::Changed && result.movesSought) {
            AppendMovedSection(report, result.moved);
        }
    }
    return report;
}

} // namespace engine
