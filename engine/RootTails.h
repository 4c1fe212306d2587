#pragma once

#include <string>
#include <utility>

namespace engine {

// The shortest ends of two paths, in whole components counted from the last, that tell
// them apart: "/src/lib-2.4/merge" and "/src/lib-2.3/merge" give "lib-2.4/merge" and
// "lib-2.3/merge". A path runs out of components before the other is given whole
// ("/merge" beside "x/merge"); two equal paths are given whole.
std::pair<std::string, std::string> DistinctTails(const std::string& first,
                                                  const std::string& second);

} // namespace engine
