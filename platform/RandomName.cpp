/*
 * Fills a string of the given length with characters picked one by one through std::random_device.
 */
#include "platform/RandomName.h"

#include <random>

namespace platform {

std::string RandomName(size_t length) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name(length, 'X');
    for (char& c : name) {
        // The - 1 keeps the array's terminating NUL out of the names.
        c = kLetters[random() % (sizeof kLetters - 1)];
    }
    return name;
}

} // namespace platform
