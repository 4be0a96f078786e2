// Does on purpose what the sanitizers must catch, so the suite proves they are switched on and report:
//   sanitizer_canary leak | overflow | undefined
// SPDX-License-Identifier: GPL-3.0-or-later
#include <climits>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    volatile int index = argc + 2; // out of the compiler's sight
    if (std::strcmp(argv[1], "leak") == 0) {
        void* volatile lost = std::malloc(64);
        lost = nullptr;
        return lost != nullptr;
    }
    if (std::strcmp(argv[1], "overflow") == 0) {
        char* bytes = static_cast<char*>(std::malloc(4));
        bytes[index] = 1;
        std::free(bytes);
        return 0;
    }
    if (std::strcmp(argv[1], "undefined") == 0) {
        volatile int big = INT_MAX;
        return big + index == 0;
    }
    return 2;
}
