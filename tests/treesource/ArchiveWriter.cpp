/*
 * Writes archives for the tests through libarchive and turns a folder on disk into the list of
 * members to write. WriteArchive keeps the order it is given and throws if the file cannot be
 * opened or a header is refused. MembersOf holds the whole content of the folder in memory, so its
 * result can be passed straight on or packed under another name.
 */
#include "tests/treesource/ArchiveWriter.h"

#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

void WriteArchive(const std::string& path, const ArchiveKind& kind,
                  const std::vector<TestMember>& members) {
    archive* out = archive_write_new();
    // Format and filter have to be set before the archive is opened.
    archive_write_set_format(out, kind.format);
    archive_write_add_filter(out, kind.filter);
    if (archive_write_open_filename(out, path.c_str()) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(out));
    }
    for (const TestMember& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        // A fixed time keeps the entries' times from depending on when the test runs.
        archive_entry_set_mtime(entry, 1700000000, 0);
        if (member.folder) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            archive_entry_set_size(entry, 0);
        } else if (!member.symlink.empty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, member.symlink.c_str());
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_size(entry, 0);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The size goes into the header, ahead of the data, so it must be known before the
            // header is written.
            archive_entry_set_size(entry, static_cast<la_int64_t>(member.bytes.size()));
        }
        // libarchive's results fall as they get worse: a warning is -20, a failure -25, a fatal
        // error -30. Warnings therefore pass, and the other two throw.
        if (archive_write_header(out, entry) < ARCHIVE_WARN) {
            throw std::runtime_error(member.name + ": " + archive_error_string(out));
        }
        if (!member.bytes.empty()) {
            archive_write_data(out, member.bytes.data(), member.bytes.size());
        }
        archive_entry_free(entry);
    }
    archive_write_close(out);
    archive_write_free(out);
}

std::vector<TestMember> MembersOf(const std::string& folder, const std::string& top) {
    namespace fs = std::filesystem;
    std::vector<TestMember> members;
    const std::string prefix = top.empty() ? std::string() : top + "/";
    if (!top.empty()) {
        members.push_back({top, "", "", true});
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = prefix + entry.path().lexically_relative(folder).string();
        // Links are tested first because is_directory follows them: a link to a folder would
        // otherwise be packed as a folder.
        if (entry.is_symlink()) {
            members.push_back({name, "", fs::read_symlink(entry.path()).string(), false});
        } else if (entry.is_directory()) {
            members.push_back({name, "", "", true});
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            members.push_back({name, bytes.str(), "", false});
        }
    }
    // Directory iteration has no set order. Sorting by name fixes it and puts each folder ahead of
    // its content, as "top" sorts before "top/a".
    std::sort(members.begin(), members.end(),
              [](const TestMember& a, const TestMember& b) { return a.name < b.name; });
    return members;
}
