// Writes the highscore fuzzer's seed files into a folder: the files the tests use, byte for byte.
// The bytes are laid out here from the record layout, not by the game's encoder, so a fault there
// cannot shape the seeds.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::string;

void putInt32(Bytes& out, std::size_t offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

// One record: length byte, then `field` over the 20 name bytes and the 3 gap bytes (zeros after it),
// level and score little-endian.
Bytes record(int lengthByte, std::string_view field, std::int32_t level, std::int32_t score)
{
    Bytes out(32, '\0');
    out[0] = static_cast<char>(lengthByte);
    out.replace(1, field.size(), field);
    putInt32(out, 24, level);
    putInt32(out, 28, score);
    return out;
}

Bytes named(std::string_view name, std::int32_t level, std::int32_t score)
{
    return record(static_cast<int>(name.size()), name, level, score);
}

// The tests' table: records "N1", "N2", ... with level r and the given scores.
Bytes table(const std::vector<std::int32_t>& scores)
{
    Bytes out;
    for (std::size_t i = 0; i < scores.size(); ++i)
        out += named("N" + std::to_string(i + 1), static_cast<std::int32_t>(i + 1), scores[i]);
    return out;
}

Bytes repeated(const Bytes& part, int times)
{
    Bytes out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    const Bytes leer = named("- - - - -", 0, 0);
    const std::vector<std::int32_t> twelve = {5, 7, 3, 9, 1, 8, 2, 6, 4, 10, 11, 12};

    Bytes lengths; // length bytes 0, 1, 9, 20, 21 and 255 over name and gap bytes that are all non-zero
    int r = 0;
    for (const int length : {0, 1, 9, 20, 21, 255}) {
        ++r;
        lengths += record(length, "abcdefghijklmnopqrstuvw", r, 100 * r);
    }

    Bytes codePage; // names holding bytes 0x80..0xFF, then 0x00..0x47
    for (int rec = 0; rec < 10; ++rec) {
        Bytes name;
        for (int i = 0; i < 20; ++i)
            name += static_cast<char>((0x80 + 20 * rec + i) & 0xFF);
        codePage += named(name, rec, -rec);
    }

    struct Seed {
        std::string name;
        Bytes bytes;
    };
    std::vector<Seed> seeds = {
        {"no-file", {}}, // an empty input stands for no file (libFuzzer skips empty files but runs it first itself)
        {"default-table", repeated(leer, 10)},
        {"first-save", named("Anna", 3, 120) + repeated(leer, 9)},
        {"short-record-31-bytes", table({5}).substr(0, 31)},
        {"three-records", table({5, 7, 3})},
        {"100-bytes", table({5, 7, 3, 9}).substr(0, 100)},
        {"ten-records-unsorted", table(twelve).substr(0, 320)},
        {"eleven-records", table(twelve).substr(0, 11 * 32)},
        {"twelve-records-and-3-bytes", table(twelve) + "xyz"},
        {"equal-scores", table({100, 90, 90, 80, 70, 60, 50, 40, 30, 20})},
        {"name-lengths-0-1-9-20-21-255", lengths},
        {"negative-and-extreme-numbers",
         record(0, "", -2, INT32_MIN) + named("Max", 7, 0x01020304) + named("Top", INT32_MAX, INT32_MAX)},
        {"code-page-bytes", codePage},
        {"umlaut-and-euro", named("J\xFCrgen\x80?", 3, 50) + named("ABCDEFGHIJKLMNOPQRST", 1, 2)},
    };
    // The first rounds of the window test's random files (std::mt19937 is the same on every platform).
    std::mt19937 rng(7u);
    for (int round = 1; round <= 3; ++round) {
        Bytes bytes(rng() % 700, '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng() & 0xFF);
        seeds.push_back({"random-" + std::to_string(round), bytes});
    }

    for (const Seed& seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", seed.name.c_str());
            return 1;
        }
    }
    return 0;
}
