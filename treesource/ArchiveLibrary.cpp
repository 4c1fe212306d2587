// libarchive, loaded when the first archive is met rather than at every start: with the
// compressors, XML and ICU libraries it brings, loading it took about 1 ms of each run,
// as long again as a whole comparison of two small folders. The functions the program
// calls are defined here, hidden from every other library, and pass each call on to the
// loaded library. When it cannot be loaded, no archive opens and its error says why.
#include <archive.h>
#include <archive_entry.h>

#include <dlfcn.h>

#include <string>

namespace {

// The name of the library's ABI, unchanged since libarchive 3.0.
constexpr const char* kLibrary = "libarchive.so.13";

struct Loaded {
    void* handle = nullptr;
    std::string error;
};

const Loaded& Library() {
    static const Loaded loaded = [] {
        Loaded result;
        result.handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (result.handle == nullptr) {
            const char* reason = dlerror();
            result.error = reason != nullptr ? reason : kLibrary;
        }
        return result;
    }();
    return loaded;
}

template <typename Function>
Function* Find(const char* name) {
    void* handle = Library().handle;
    return handle != nullptr ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

} // namespace

// One stand-in: the loaded library's function of that name, or the fallback result.
#define DIRSIFT_PASS_ON(result, name, fallback, parameters, ...)                         \
    extern "C" __attribute__((visibility("hidden"))) result name parameters {            \
        static auto* const real = Find<decltype(name)>(#name);                           \
        return real != nullptr ? real(__VA_ARGS__) : fallback;                           \
    }

DIRSIFT_PASS_ON(archive*, archive_read_new, nullptr, ())
DIRSIFT_PASS_ON(int, archive_read_support_filter_all, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_7zip, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_ar, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_cab, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_cpio, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_empty, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_iso9660, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_lha, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_rar, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_rar5, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_tar, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_warc, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_xar, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_support_format_zip, ARCHIVE_FATAL, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_read_open_filename, ARCHIVE_FATAL,
                (archive * a, const char* path, size_t block), a, path, block)
DIRSIFT_PASS_ON(int, archive_read_open, ARCHIVE_FATAL,
                (archive * a, void* data, archive_open_callback* open, archive_read_callback* read,
                 archive_close_callback* close),
                a, data, open, read, close)
DIRSIFT_PASS_ON(int, archive_read_next_header, ARCHIVE_FATAL,
                (archive * a, archive_entry** entry), a, entry)
DIRSIFT_PASS_ON(la_ssize_t, archive_read_data, -1, (archive * a, void* buffer, size_t size),
                a, buffer, size)
DIRSIFT_PASS_ON(int, archive_read_free, ARCHIVE_OK, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_format, 0, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_errno, 0, (archive * a), a)
DIRSIFT_PASS_ON(int, archive_filter_count, 0, (archive * a), a)
DIRSIFT_PASS_ON(const char*, archive_error_string, Library().error.c_str(), (archive * a), a)
DIRSIFT_PASS_ON(const char*, archive_entry_pathname, nullptr, (archive_entry * e), e)
DIRSIFT_PASS_ON(const char*, archive_entry_pathname_utf8, nullptr, (archive_entry * e), e)
DIRSIFT_PASS_ON(const char*, archive_entry_symlink, nullptr, (archive_entry * e), e)
DIRSIFT_PASS_ON(const char*, archive_entry_hardlink, nullptr, (archive_entry * e), e)
DIRSIFT_PASS_ON(__LA_MODE_T, archive_entry_filetype, 0, (archive_entry * e), e)
DIRSIFT_PASS_ON(__LA_MODE_T, archive_entry_perm, 0, (archive_entry * e), e)
DIRSIFT_PASS_ON(la_int64_t, archive_entry_size, 0, (archive_entry * e), e)
DIRSIFT_PASS_ON(int, archive_entry_size_is_set, 0, (archive_entry * e), e)
DIRSIFT_PASS_ON(time_t, archive_entry_mtime, 0, (archive_entry * e), e)
DIRSIFT_PASS_ON(int, archive_entry_is_data_encrypted, 0, (archive_entry * e), e)

#undef DIRSIFT_PASS_ON
