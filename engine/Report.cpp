#include "engine/Report.h"

#include "platform/NameEscape.h"

namespace {

// A name with a line break would read as two entries.
std::string ReportName(const std::string& name) {
    return platform::EscapeName(name, platform::NameEscape::ReportLine);
}

void AppendSection(std::string& report, const char* heading,
                   const std::vector<std::string>& paths) {
    report += heading;
    for (const std::string& path : paths) {
        report += ReportName(path);
        report += '\n';
    }
}

} // namespace

std::string FormatReport(const CRunHost& host) {
    std::string report = "新ディレクトリ : " + ReportName(host.m_resultNewRoot) + "\n";
    report += "旧ディレクトリ : " + ReportName(host.m_resultOldRoot) + "\n";
    AppendSection(report, "\n[変更]\n\n", host.m_changed);
    AppendSection(report, "\n[追加]\n\n", host.m_added);
    AppendSection(report, "\n[削除]\n\n", host.m_deleted);
    return report;
}
