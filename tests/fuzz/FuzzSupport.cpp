/*
 * Gives the fuzz programs scratch files to write and read back, and one way to fail. The first
 * ScratchFile call makes the directory that later calls in the process share. A failed write or
 * read ends in Mismatch, like a wrong result.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Never freed: the exit handler that removes the directory still needs its name.
const std::string& ScratchDir() {
    static const std::string* dir = [] {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        // mkdtemp puts the final name over the six X in place, so it needs a writable string.
        auto* made = new std::string((base / "dirsift-fuzz.XXXXXX").string());
        if (::mkdtemp(made->data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return made;
    }();
    return *dir;
}

} // namespace

std::string ScratchFile(const char* name) {
    return ScratchDir() + "/" + name;
}

void WriteScratchFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here shows a write error that the destructor would drop.
    if (!out.flush()) {
        Mismatch("cannot write " + path);
    }
}

std::string ReadScratchFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stream buffer iterators leave the stream's state alone, so an empty file passes and a failed
    // open is caught.
    if (!in) {
        Mismatch("cannot read " + path);
    }
    return bytes;
}

std::string Printable(std::string_view bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            // Backslash, x, two hex digits and the closing null: a line feed gives \x0A.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            text += escape;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

void Mismatch(const std::string& what) {
    std::fprintf(stderr, "MISMATCH: %s\n", what.c_str());
    std::abort();
}
