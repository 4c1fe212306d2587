#include "cli/RunWording.h"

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
    }
    return std::string();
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
