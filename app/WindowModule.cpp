#include "app/WindowModule.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace cli;

namespace {

constexpr const char* kModuleName = "dirsift-window.so";

// The places of the module, in order: beside the core library as seen from the program's
// own folder (the build tree, an unpacked or moved tree, the installation: where the
// program's RUNPATH finds the core library), and the installed place. Never from the
// environment or the working directory.
std::vector<std::filesystem::path> ModuleCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        candidates.push_back(self.parent_path() / DIRSIFT_MODULE_FROM_BINDIR / kModuleName);
    }
    candidates.push_back(std::filesystem::path(DIRSIFT_MODULE_DIR) / kModuleName);
    return candidates;
}

// The first candidate that exists, else the installed place, whose absence the loader
// then names.
std::filesystem::path ModulePath() {
    const std::vector<std::filesystem::path> candidates = ModuleCandidates();
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
    return candidates.back();
}

int CannotLoad() {
    const char* reason = dlerror();
    std::fprintf(stderr, "dirsift: cannot load the window: %s\n",
                 reason != nullptr ? reason : "unknown error");
    return 2;
}

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// With neither a display nor a platform of its own named, Qt aborts (with a core dump and
// the advice to reinstall); the user needs to hear what is missing instead.
bool NoDisplay() {
    return !Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("QT_QPA_PLATFORM");
}

} // namespace

int RunWindow(WindowStart start) {
    if (NoDisplay()) {
        std::fprintf(stderr, "dirsift: cannot open the window: no display (DISPLAY is not set); "
                             "--report and --diff need none\n");
        return 2;
    }
    void* module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return CannotLoad();
    }
    const CommandLine::Mode mode = start.line->mode;
    const char* name = mode == CommandLine::Mode::Viewer      ? "DirSiftViewerWindow"
                       : mode == CommandLine::Mode::MergeView ? "DirSiftMergeWindow"
                                                              : "DirSiftCompareWindow";
    auto entry = reinterpret_cast<WindowEntry>(dlsym(module, name));
    if (entry == nullptr) {
        return CannotLoad();
    }
    // Never closed: Qt's libraries are not made to be unloaded, and the program ends with
    // the window anyway.
    return entry(&start);
}
