// Fuzzes the highscore file: the input is "highscores.dat", read by the file functions and decoded as the
// window loads it, then encoded, saved by the file functions and read back into a fresh table. No window
// and no application object: the codec and the file functions need neither.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreCodec.h"
#include "scores/HighscoreDatei.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

const QString kDatei = QStringLiteral("highscores.dat");
// Where level and score stand in a record: length byte, 20 name bytes, 3 gap bytes, then these.
constexpr qsizetype kLevelAt = 24;
constexpr qsizetype kScoreAt = 28;
const THighscoreEintrag kLeer = leererEintrag();
// A name no load can produce (longer than 20 bytes): a rank that keeps it was not read.
const THighscoreEintrag kUngelesen{.Name = std::string(kHighscoreNameMax + 1, 'u'), .Level = -1, .Score = -1};

// Anything that fails here is a finding: say what, then abort so that libFuzzer keeps the input.
void require(bool ok, const char* what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz_FHighscore: %s\n", what);
    std::abort();
}

std::string workDir;

void tearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
}

// A private empty working directory in TMPDIR, else on /dev/shm where there is one (no disk writes per input).
std::string makeWorkDir()
{
    std::string base = "/tmp";
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        base = tmp;
    else if (std::filesystem::is_directory("/dev/shm"))
        base = "/dev/shm";
    std::string path = base + "/spiel-fuzz-XXXXXX";
    require(mkdtemp(path.data()) != nullptr, "no temporary working directory");
    return path;
}

// A file as the game writes it: ten records or more, the name bytes past the length and the gap all zero.
bool asWritten(QByteArrayView file)
{
    if (file.size() < kHighscoreFileSize)
        return false;
    for (qsizetype r = 0; r < kHighscorePlaetze; ++r) {
        const QByteArrayView rec = file.sliced(r * kHighscoreRecordSize, kHighscoreRecordSize);
        const auto length = static_cast<unsigned char>(rec[0]);
        if (length > kHighscoreNameMax)
            return false;
        const QByteArrayView rest = rec.sliced(1 + length, kLevelAt - 1 - length);
        if (std::any_of(rest.begin(), rest.end(), [](char b) { return b != '\0'; }))
            return false;
    }
    return true;
}

QByteArray readFile()
{
    QFile f(kDatei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    workDir = makeWorkDir();
    std::atexit(tearDown);
    require(QDir::setCurrent(QString::fromStdString(workDir)), "cannot enter the working directory");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, static_cast<qsizetype>(size));

    // The input is the file; an empty input stands for no file at all.
    QFile::remove(kDatei);
    if (!input.isEmpty()) {
        QFile f(kDatei);
        require(f.open(QIODevice::WriteOnly) && f.write(input.data(), input.size()) == input.size(),
                "cannot write the input file");
    }

    // As a new window does: default entries, the file over them.
    const HighscoreInhalt inhalt = leseHighscoreDatei();
    require(inhalt.art == (input.isEmpty() ? HighscoreInhalt::Art::Fehlt : HighscoreInhalt::Art::Tabelle),
            "the input file was not read as a table");
    require(inhalt.bytes == input.first(std::min<qsizetype>(input.size(), kHighscoreFileSize)),
            "the bytes read are not the file's first 320");
    THighscoreTabelle geladen;
    geladen.fill(kLeer);
    decodeHighscores(inhalt.bytes, geladen);

    // Whole records fill ranks 1, 2, ... as they stand; the others keep the default entry.
    const auto records = std::min<qsizetype>(input.size() / kHighscoreRecordSize, kHighscorePlaetze);
    for (qsizetype r = 0; r < kHighscorePlaetze; ++r) {
        const THighscoreEintrag& e = geladen[static_cast<std::size_t>(r)];
        require(toWindows1252(fromWindows1252(e.Name)) == e.Name, "the name's bytes do not survive the label's text");
        if (r >= records) {
            require(e == kLeer, "a rank without a record lost its default entry");
            continue;
        }
        const char* rec = input.data() + r * kHighscoreRecordSize;
        const auto length = std::min<std::size_t>(static_cast<unsigned char>(rec[0]), kHighscoreNameMax);
        require(e.Name.size() == length, "the name length is not the length byte (above 20: 20)");
        require(std::memcmp(e.Name.data(), rec + 1, length) == 0, "the name bytes differ from the file");
        require(e.Level == qFromLittleEndian<qint32>(rec + kLevelAt), "the level differs from the file");
        require(e.Score == qFromLittleEndian<qint32>(rec + kScoreAt), "the score differs from the file");
    }

    // Saved and read back into a fresh table: exactly ten records, every byte of every entry kept.
    HighscoreFehler warum = HighscoreFehler::Keiner;
    const std::optional<HighscoreSperre> sperre = HighscoreSperre::nehmen(warum);
    require(sperre.has_value(), "the folder's lock could not be taken");
    require(speichereHighscoreDatei(*sperre, [&](const HighscoreInhalt&) { return encodeHighscores(geladen); }).fehler
                == HighscoreFehler::Keiner,
            "the save failed");
    const QByteArray saved = readFile();
    require(saved.size() == kHighscoreFileSize, "the saved file is not 320 bytes");
    if (asWritten(input))
        require(saved == input.first(kHighscoreFileSize), "a file as the game writes it was not saved back as it was");
    require(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) == QStringList{kDatei},
            "the save left another file behind");
    THighscoreTabelle wieder;
    wieder.fill(kUngelesen);
    decodeHighscores(leseHighscoreDatei().bytes, wieder);
    for (std::size_t r = 0; r < geladen.size(); ++r)
        require(wieder[r] == geladen[r], "an entry changed through save and reload");
    return 0;
}
