#pragma once

#include "treesource/TreeSource.h"

namespace treesource {

// A folder of the disk as a tree. Each call holds the folders on its way open, level by
// level from the root (platform::HeldDirectory), and works below them with the *at calls,
// so a rename or a link made meanwhile cannot lead it elsewhere. Links are followed as
// the folder comparison follows them.
class FolderSource : public TreeSource {
public:
    FolderSource(std::string root, bool acrossLineEnds);

    std::vector<Entry> List(const std::string& folder, int& error) const override;
    std::optional<EntryFacts> Facts(const std::string& path) const override;
    std::unique_ptr<ByteStream> Open(const std::string& path, int& error) const override;
    int Trouble(const std::string& path) const override;
    std::optional<ContentDigest> DigestOf(const std::string& path, int& error) const override;

private:
    std::string m_root;
    bool m_acrossLineEnds;
};

} // namespace treesource
