#pragma once

#include "engine/CDirNode.h"
#include "engine/RunHost.h"
#include "platform/PatternList.h"

#include <memory>
#include <string>

namespace engine {

struct ScannedTrees {
    std::unique_ptr<CDirNode> newTree;
    std::unique_ptr<CDirNode> oldTree;
};

// Scans the new tree and the old tree: with more than one reader and a new tree of many
// folders, the old tree on a second thread while the run's thread scans the rest of the
// new one. Only the run's thread speaks to the host: the statuses, trouble and odd entries
// of the old tree are kept and handed to it after the new tree's, in the order of a scan of
// one tree after the other, and a stop or a quit ends both scans.
ScannedTrees ScanBoth(const std::string& newRoot, const std::string& oldRoot, RunHost& host,
                      const platform::PatternList& patterns, unsigned readers);

} // namespace engine
