#include "engine/RootTails.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// Where each component begins, so that a tail is the rest of the path from one of them.
std::vector<size_t> ComponentStarts(const std::string& path) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '/' && (i == 0 || path[i - 1] == '/')) {
            starts.push_back(i);
        }
    }
    return starts;
}

// The last count components of path, or the whole path when it has no more.
std::string Tail(const std::string& path, const std::vector<size_t>& starts, size_t count) {
    return count >= starts.size() ? path : path.substr(starts[starts.size() - count]);
}

} // namespace

std::pair<std::string, std::string> DistinctTails(const std::string& first,
                                                  const std::string& second) {
    const std::vector<size_t> firstStarts = ComponentStarts(first);
    const std::vector<size_t> secondStarts = ComponentStarts(second);
    // The component count places from the end, or nothing past the path's first.
    const auto component = [](const std::string& path, const std::vector<size_t>& starts,
                              size_t count) -> std::optional<std::string_view> {
        if (count > starts.size()) {
            return std::nullopt;
        }
        const size_t begin = starts[starts.size() - count];
        const size_t end = path.find('/', begin);
        return std::string_view(path).substr(begin, end == std::string::npos ? end : end - begin);
    };
    const size_t most = std::max(firstStarts.size(), secondStarts.size());
    for (size_t count = 1; count <= most; ++count) {
        if (component(first, firstStarts, count) != component(second, secondStarts, count)) {
            return {Tail(first, firstStarts, count), Tail(second, secondStarts, count)};
        }
    }
    return {first, second};
}

} // namespace engine
