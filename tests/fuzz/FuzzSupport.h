#pragma once

#include <string>
#include <string_view>

// A file of the given name in a directory of this process's own, removed at exit.
std::string ScratchFile(const char* name);

// Replaces the file with bytes; aborts when that fails, which no input can cause.
void WriteScratchFile(const std::string& path, std::string_view bytes);

// The bytes with those outside printable ASCII (and the backslash) as \xNN.
std::string Printable(std::string_view bytes);

// The file's bytes; aborts when it cannot be read.
std::string ReadScratchFile(const std::string& path);

// Reports a mismatch found by a fuzz program and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Mismatch(const std::string& what);
