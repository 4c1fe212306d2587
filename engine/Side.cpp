/*
 * Bounds-checked root lookup whose static fallback keeps the returned reference valid.
 */
#include "engine/Side.h"

namespace engine {

const std::string& RootOf(const std::vector<std::string>& roots, Side side) {
    static const std::string kNone;
    return Index(side) < roots.size() ? roots[Index(side)] : kNone;
}

} // namespace engine
