/*
 * Fills one file's group in a properties dialog. ShowFileFacts writes the path, gets size and
 * times from the disk or from an archive's entry through FileInfoOf, and passes them as texts to
 * SetValue; its result tells the caller whether there were facts to show.
 */
#include "ui/properties/FileFacts.h"

#include "ui/properties/FactTexts.h"

#include "engine/ArchiveMember.h"
#include "platform/FileInfo.h"
#include "ui/common/DialogBuilder.h"
#include "ui/common/Fonts.h"
#include "ui/common/TextConversion.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace properties {

namespace {

void SetValue(QWidget& dialog, int id, const QString& text) {
    // An empty text leaves the label as the template made it.
    if (!text.isEmpty()) {
        auto* label = ui::control<QLabel>(dialog, id);
        label->setText(text);
        ui::WidenToText(*label);
    }
}

// The facts of a file of the disk, or of a member of the archive the path leads into.
std::optional<platform::FileInfo> FileInfoOf(const std::string& fullPath) {
    const std::optional<engine::ArchivePath> member = engine::SplitArchivePath(fullPath);
    if (!member) {
        return platform::GetFileInfo(fullPath);
    }
    const std::optional<treesource::EntryFacts> facts = engine::ArchiveMemberFacts(*member);
    // A directory or other entry in an archive counts as having no facts.
    if (!facts || facts->type != treesource::EntryType::File) {
        return std::nullopt;
    }
    // An archive member has no creation time here, so ShowFileFacts leaves that label alone.
    return platform::FileInfo{static_cast<int64_t>(facts->size), std::nullopt,
                              static_cast<time_t>(facts->mtime)};
}

} // namespace

QString PropertiesTitle(const std::string& relPath) {
    // For "/src/a.c" the last slash is at 4, and the name is what follows from 5, "a.c". A path
    // without a slash is used whole.
    const size_t slash = relPath.rfind('/');
    const std::string name = slash == std::string::npos ? relPath : relPath.substr(slash + 1);
    return QCoreApplication::translate("FileFacts", "\"%1\" のプロパティ")
        .arg(ui::NameDisplayText(name));
}

bool ShowFileFacts(QWidget& dialog, const FactControls& controls, const std::string& fullPath) {
    auto* edit = ui::control<QLineEdit>(dialog, controls.path);
    ui::ShowPathsWithBackslashes(*edit);
    // Set before the lookup, so a missing file still shows where it was expected.
    edit->setText(ui::NameDisplayText(fullPath));
    // Shows a long path from its beginning, as setText leaves the cursor at the end.
    edit->setCursorPosition(0);
    const std::optional<platform::FileInfo> info = FileInfoOf(fullPath);
    if (!info) {
        return false;
    }
    SetValue(dialog, controls.size, FormatSizeText(info->size));
    if (info->creationTime) {
        SetValue(dialog, controls.created, FormatTimeText(*info->creationTime));
    }
    SetValue(dialog, controls.modified, FormatTimeText(info->lastWriteTime));
    return true;
}

} // namespace properties
