#include "engine/Report.h"

namespace {

void AppendSection(std::string& report, ResultKind kind, const std::vector<std::string>& paths) {
    const std::string tag = ResultTag(kind);
    report += "\n";
    report.append(tag, 0, tag.size() - 1);
    report += "\n\n";
    for (const std::string& path : paths) {
        report += path;
        report += '\n';
    }
}

} // namespace

std::string FormatReport(const RunResult& result) {
    std::string report = "新ディレクトリ : " + result.newRoot + "\n";
    report += "旧ディレクトリ : " + result.oldRoot + "\n";
    for (ResultKind kind : kResultKinds) {
        AppendSection(report, kind, result.Paths(kind));
    }
    return report;
}
