#include "cli/RunWording.h"

#include <cstring>

using namespace engine;

namespace cli {

std::string ProgressLine(const Progress& progress) {
    switch (progress.pass) {
    case RunPass::Starting:
        break;
    case RunPass::Scan:
        return "Pass 1: ディレクトリ検索 " + progress.path;
    case RunPass::NewAndChanged:
        return "Pass 2: 新規・更新ファイル検索  " + progress.path;
    case RunPass::Deleted:
        return "Pass 3: 削除ファイル検索  " + progress.path;
    case RunPass::Moved:
        return "Pass 4: 移動ファイル検索  " + progress.path;
    }
    return std::string();
}

std::string ReadFailureLine(const platform::ReadFailure& failure) {
    using Kind = platform::ReadFailure::Kind;
    switch (failure.kind) {
    case Kind::Error:
        break;
    case Kind::Fifo:
        return "Is a FIFO";
    case Kind::Socket:
        return "Is a socket";
    case Kind::Device:
        return "Is a device";
    case Kind::TooLarge:
        return "Too large to be held in memory";
    }
    return std::strerror(failure.error);
}

const char* RefusalLine(RootRefusal refusal) {
    switch (refusal) {
    case RootRefusal::NoDirectory:
        break;
    case RootRefusal::SameDirectories:
        return "新旧ディレクトリが同じです";
    }
    return "ディレクトリを指定してください";
}

} // namespace cli
