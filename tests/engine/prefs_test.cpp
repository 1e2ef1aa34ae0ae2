// The progress store: values served from memory, written to an SQLite file once a frame, and
// what happens when that file is damaged, cannot be written, or the process dies mid-game.
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/log.h"
#include "support/fault_vfs.h"

using engine::PlayerPrefs;
using engine::ScopedLogCapture;
namespace fs = std::filesystem;

namespace {

// Floats are compared by their bits because == calls 0.0f and -0.0f equal and finds a NaN unequal
// to itself.
std::uint32_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string and no error,
// so a comparison with earlier contents is what shows a missing file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. It creates no folders, so the parent folder must exist already.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a store file through a connection of its own, as another program would.
void runSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // SQLite creates the file if there is none, which the broken-file cases use to build a
    // database from nothing. A failed assertion here leaves this helper only; the calling test
    // runs on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // Freeing a null message does nothing, so this also holds when the SQL succeeded.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives each test a folder of its own with no store in it yet. The first open() creates the file,
// and TearDown removes the folder with everything the store left beside it.
class PrefsFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "prefs-XXXXXX";
        // mkdtemp replaces the X's in place, so the string has to be writable and holds the real
        // folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "progress.sqlite";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The store closes with the returned pointer, and closing writes what is pending. A bare
    // open() in a test therefore opens and closes in one statement, and a second open() needs the
    // first pointer gone.
    std::unique_ptr<PlayerPrefs> open() const { return PlayerPrefs::open(path_.string()); }

    // The files the store moved aside, oldest name first.
    std::vector<fs::path> brokenFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            // SQLite's -wal and -shm side files are left out, so a store moved aside counts once.
            const std::string name = entry.path().filename().string();
            if (name.starts_with("progress.sqlite.broken-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
    // Some tests point this at a deeper folder before opening. brokenFiles() looks only directly
    // inside dir_, not in folders below it.
    fs::path path_;
};

// --- Reads, kinds and the in-memory store -------------------------------------------------

TEST(PrefsMemoryTest, AbsentKeysReadTheFallback) {
    // A store built without open() has no file behind it, so persistent() is false and commit()
    // has nowhere to write.
    PlayerPrefs prefs;
    EXPECT_FALSE(prefs.persistent());
    EXPECT_EQ(prefs.getInt("TotalCoins"), 0);
    EXPECT_EQ(prefs.getInt("TotalCoins", 7), 7);
    EXPECT_EQ(prefs.getFloat("BestDistance"), 0.0f);
    EXPECT_EQ(prefs.getFloat("BestDistance", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getString("VEXASceneToLoadName"), "");
    EXPECT_EQ(prefs.getString("VEXASceneToLoadName", "MainMenu"), "MainMenu");
    prefs.commit();  // nothing to write to, nothing happens
    EXPECT_TRUE(prefs.all().empty());
}

TEST(PrefsMemoryTest, KeyReadUnderAnotherKindReadsTheFallback) {
    PlayerPrefs prefs;
    prefs.setInt("TotalCoins", 5);
    EXPECT_EQ(prefs.getFloat("TotalCoins", 1.5f), 1.5f);
    EXPECT_EQ(prefs.getString("TotalCoins", "none"), "none");
    // The two reads of the wrong kind neither converted nor dropped the value: the stored 5 is
    // still there, not the fallback 9.
    EXPECT_EQ(prefs.getInt("TotalCoins", 9), 5);

    // A later set of another kind replaces the value.
    prefs.setString("TotalCoins", "many");
    EXPECT_EQ(prefs.getInt("TotalCoins", -1), -1);
    EXPECT_EQ(prefs.getString("TotalCoins"), "many");
}

TEST(PrefsMemoryTest, KeysAreCaseSensitiveAndComposedKeysAreJustKeys) {
    PlayerPrefs prefs;
    prefs.setInt("LockBus1", 1);
    prefs.setInt("LockBus10", 1);
    prefs.setInt("Product0", 3);
    EXPECT_EQ(prefs.getInt("LockBus1"), 1);
    EXPECT_EQ(prefs.getInt("LockBus10"), 1);
    // Keys match as a whole. With LockBus1 and LockBus10 set, LockBus2 is absent, and Product00
    // below is not Product0.
    EXPECT_EQ(prefs.getInt("LockBus2"), 0);
    EXPECT_EQ(prefs.getInt("Product0"), 3);
    EXPECT_EQ(prefs.getInt("product0"), 0);
    EXPECT_EQ(prefs.getInt("Product00"), 0);
}

TEST(PrefsMemoryTest, DeleteAllEmptiesAtOnce) {
    PlayerPrefs prefs;
    prefs.setInt("TotalCoins", 500);
    prefs.setString("LastLaunchTime", "2024-05-01 10:00:00");
    // No commit follows: the wipe shows in reads at once, and the store takes new values straight
    // after it.
    prefs.deleteAll();
    EXPECT_EQ(prefs.getInt("TotalCoins"), 0);
    EXPECT_EQ(prefs.getString("LastLaunchTime"), "");
    EXPECT_TRUE(prefs.all().empty());
    prefs.setInt("MultiplierValue", 1);
    EXPECT_EQ(prefs.getInt("MultiplierValue"), 1);
}

// --- Values on disk -----------------------------------------------------------------------

TEST_F(PrefsFileTest, EveryKindSurvivesReopeningExactly) {
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"TotalCoins", -250},  // a deduct below zero is kept as is
        {"TotalDiamonds", std::numeric_limits<std::int32_t>::max()},
        {"UpdateDialogueSkip", std::numeric_limits<std::int32_t>::min()},
        {"LockBus10", 1},
        {"Product0", 0},  // a stored 0 is a stored value, not an absent key
        {"isBIKE3Purchased", 1},
    };
    // Values that a detour through decimal text or a number comparison could alter. SQLite turns a
    // NaN bound as a double into NULL, so the NaN's payload survives only if its bits are kept
    // some other way.
    const std::vector<std::pair<std::string, float>> floats = {
        {"BestDistance", 1234.567f},
        {"f.tenth", 0.1f},
        {"f.negzero", -0.0f},
        {"f.denormal", std::numeric_limits<float>::denorm_min()},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.inf", -std::numeric_limits<float>::infinity()},
        {"f.nan", std::bit_cast<float>(0x7fc12345u)},  // a NaN with a payload
    };
    // Strings with a zero inside are built with an explicit length, since a plain literal would
    // end at the zero. The 5 counts a, the zero, b and the two last bytes.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"VEXASceneToLoadName", "GamePlay"},
        {"StoreBackScene", ""},
        {"quotes", "it's \"quoted\"'); DROP TABLE prefs; --"},
        {"unicode", "Gänseblümchen 🏍 東京"},
        {"bytes", std::string("a\0b\xff\xfe", 5)},  // an embedded zero and no valid UTF-8
        {std::string("key with 'quote' and \0 zero", 27), "odd key"},
    };
    {
        // The inner scope closes this store before the file is opened again; a store still open
        // would make the second open() return null.
        auto prefs = open();
        ASSERT_TRUE(prefs->persistent());
        EXPECT_TRUE(prefs->all().empty());
        for (const auto& [key, value] : ints) prefs->setInt(key, value);
        for (const auto& [key, value] : floats) prefs->setFloat(key, value);
        for (const auto& [key, value] : texts) prefs->setString(key, value);
        prefs->commit();
    }
    // Capturing starts before the reopening, so any complaint about these values while they are
    // loaded fails the test.
    ScopedLogCapture log;
    auto prefs = open();
    ASSERT_TRUE(prefs->persistent());
    EXPECT_TRUE(log.lines().empty());
    // 6 ints, 7 floats and 6 texts make 19 entries. The stored 0 and the stored empty text count
    // too, and the fallbacks below differ from every stored value, so a lost entry shows.
    EXPECT_EQ(prefs->all().size(), ints.size() + floats.size() + texts.size());
    for (const auto& [key, value] : ints) EXPECT_EQ(prefs->getInt(key, 99), value) << key;
    for (const auto& [key, value] : floats)
        EXPECT_EQ(bits(prefs->getFloat(key, 99.0f)), bits(value)) << key;
    for (const auto& [key, value] : texts) EXPECT_EQ(prefs->getString(key, "x"), value) << key;
}

TEST_F(PrefsFileTest, LaterWritesReplaceEarlierOnes) {
    {
        auto prefs = open();
        prefs->setInt("TotalCoins", 10);
        prefs->setInt("TotalCoins", 20);  // same frame: the last set wins
        prefs->commit();
        prefs->setInt("TotalCoins", 30);
        // Stores a positive zero first, so that the next frame changes nothing but the sign. A
        // store that skips values equal by == would miss that change.
        prefs->setFloat("BestDistance", 0.0f);
        prefs->commit();
        prefs->setFloat("BestDistance", -0.0f);  // equal as numbers, still a change of value
        prefs->setString("MultiplierValue", "kind changed");
        prefs->commit();
    }
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("TotalCoins"), 30);
    EXPECT_EQ(bits(prefs->getFloat("BestDistance", 1.0f)), bits(-0.0f));
    EXPECT_EQ(prefs->getString("MultiplierValue"), "kind changed");
}

TEST_F(PrefsFileTest, ValuesSetSinceTheLastFrameAreWrittenOnClose) {
    {
        auto prefs = open();
        // No commit on purpose: closing the store at the end of the scope has to write the value.
        prefs->setString("VEXASceneToLoadName", "MainMenu");
    }
    EXPECT_EQ(open()->getString("VEXASceneToLoadName"), "MainMenu");
}

TEST_F(PrefsFileTest, DeleteAllReachesTheFileAtTheNextCommit) {
    {
        auto prefs = open();
        prefs->setInt("TotalCoins", 900);
        prefs->setInt("LockBus2", 1);
        prefs->setString("LastLaunchTime", "2024-05-01 10:00:00");
        prefs->commit();
        prefs->setInt("LockBus3", 1);  // set and wiped in the same frame: never stored
        prefs->deleteAll();
        EXPECT_EQ(prefs->getInt("TotalCoins"), 0);
        prefs->setInt("MultiplierValue", 1);  // written after the wipe, in the same frame
        prefs->commit();
    }
    {
        auto prefs = open();
        // One entry in all shows that the wipe removed the rows of the earlier commit from the
        // file, and that the order inside the frame was kept: LockBus3 went, MultiplierValue came
        // after and stayed.
        EXPECT_EQ(prefs->all().size(), 1u);
        EXPECT_EQ(prefs->getInt("MultiplierValue"), 1);
        EXPECT_EQ(prefs->getInt("TotalCoins"), 0);
        EXPECT_EQ(prefs->getInt("LockBus3"), 0);
        // A wipe with no set after it must count as a change by itself, or this commit would leave
        // the old entry in the file.
        prefs->deleteAll();
        prefs->commit();
    }
    EXPECT_TRUE(open()->all().empty());
}

TEST_F(PrefsFileTest, CreatesMissingFolders) {
    // Two folder levels are missing here, data and tiltride, and opening has to make both without
    // a log line.
    path_ = dir_ / "data" / "tiltride" / "progress.sqlite";
    ScopedLogCapture log;
    {
        auto prefs = open();
        EXPECT_TRUE(prefs->persistent());
        prefs->setInt("SelectedBus", 2);
    }
    EXPECT_TRUE(fs::is_regular_file(path_));
    EXPECT_EQ(open()->getInt("SelectedBus"), 2);
    EXPECT_TRUE(log.lines().empty());
}

// --- Files that cannot be used ------------------------------------------------------------

struct BrokenFileCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*make)(const fs::path& path);
    std::size_t carried;  // entries still readable, carried into the new store
};

// The first two files are no readable database. The third is a valid one with other columns, so
// nothing can be taken over. The fourth has the right columns but no unique key, so its one entry
// can still be carried.
const BrokenFileCase kBrokenFiles[] = {
    {"garbage bytes",
     [](const fs::path& p) { writeFile(p, "this is not a database\n\x01\x02\xff"); }, 0},
    {"database header then garbage",
     [](const fs::path& p) {
         // The header's 16 bytes include its closing zero, hence the explicit length. With 4080
         // bytes of filler the file is 4096 bytes long and only its start looks like SQLite.
         writeFile(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
     },
     0},
    {"prefs table of another layout",
     [](const fs::path& p) { runSql(p, "CREATE TABLE prefs(name TEXT, data BLOB);"); }, 0},
    {"prefs table without a unique key",
     [](const fs::path& p) {
         runSql(p,
                "CREATE TABLE prefs(key TEXT, kind TEXT, value);"
                "INSERT INTO prefs VALUES('TotalCoins', 'int', 5);");
     },
     1},
};

TEST_F(PrefsFileTest, UnusableFileIsMovedAsideWithWhatCanStillBeRead) {
    for (const BrokenFileCase& c : kBrokenFiles) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so brokenFiles() finds just the file of this
        // case. The store of the case before is closed by then, as it lived inside the loop body.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(path_);
        const std::string original = readFile(path_);

        ScopedLogCapture log;
        {
            auto prefs = open();
            ASSERT_TRUE(prefs->persistent());
            EXPECT_EQ(prefs->all().size(), c.carried);
            // The replacement must take writes at once. In the last case this also overwrites the
            // carried 5 with 40.
            prefs->setInt("TotalCoins", 40);
            prefs->commit();
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("moved it to")) << log.lines()[0];
        // The cut-off word fits both "entry" and "entries", as the count is 0 or 1 depending on
        // the case.
        EXPECT_TRUE(log.contains("the " + std::to_string(c.carried) + " entr")) << log.lines()[0];

        // The old file is kept, untouched, under a new name.
        const auto broken = brokenFiles();
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_TRUE(readFile(broken[0]) == original) << "the moved file was changed";
        EXPECT_NE(log.lines()[0].find(broken[0].string()), std::string::npos);

        // The fresh file works like any other, quietly.
        auto prefs = open();
        EXPECT_EQ(prefs->getInt("TotalCoins"), 40);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(PrefsFileTest, SecondBrokenFileDoesNotReplaceTheFirst) {
    writeFile(path_, "first garbage");
    // Opens and closes at once: the garbage is moved aside and a fresh store takes its place. That
    // fresh store is removed next, so the second garbage starts from a free path.
    open();
    fs::remove(path_);
    writeFile(path_, "second garbage");
    open();
    const auto broken = brokenFiles();
    ASSERT_EQ(broken.size(), 2u);
    std::vector<std::string> contents = {readFile(broken[0]), readFile(broken[1])};
    // Sorted by content, so the test does not depend on which of the two new names comes first.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(PrefsFileTest, ADamagedPageLosesOnlyTheEntriesOnIt) {
    // Enough entries for the table to span many pages.
    constexpr int kEntries = 400;
    // Length and letter both follow from the number, so a text returned under the wrong key would
    // show. Entry 27, for example, is 87 times the letter b.
    const auto textOf = [](int i) {
        return std::string(static_cast<std::size_t>(60 + i % 50), 'a' + i % 26);
    };
    {
        auto prefs = open();
        for (int i = 0; i < kEntries; ++i) {
            prefs->setString("Text" + std::to_string(i), textOf(i));
            prefs->setInt("Int" + std::to_string(i), i);
        }
    }
    // A leaf page in the middle of the table, and how many entries it holds.
    int page = 0, onPage = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // dbstat is SQLite's table of page figures and has to be compiled into the library,
        // otherwise this assertion fails. The query keeps the leaf pages of prefs, in tree order,
        // with the number of entries on each.
        ASSERT_EQ(
            sqlite3_prepare_v2(db,
                               "SELECT pageno, ncell, pgsize FROM dbstat WHERE name = 'prefs' "
                               "AND pagetype = 'leaf' ORDER BY path",
                               -1, &stmt, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(db);
        std::vector<std::array<int, 3>> leaves;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            leaves.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                              sqlite3_column_int(stmt, 2)});
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        // With five leaves or more the middle one has neighbours on both sides, so reading has to
        // get past the damage to reach the entries behind it.
        ASSERT_GE(leaves.size(), 5u);
        std::tie(page, onPage, pageSize) =
            std::tuple(leaves[leaves.size() / 2][0], leaves[leaves.size() / 2][1],
                       leaves[leaves.size() / 2][2]);
    }
    {
        // Opening for both reading and writing keeps the existing contents; an output stream alone
        // would empty the file.
        std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
        // SQLite numbers pages from 1, so page 3 of 4096 bytes begins at byte 8192.
        file.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
        const std::string garbage(static_cast<std::size_t>(pageSize), '\xa5');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    const std::string damaged = readFile(path_);

    ScopedLogCapture log;
    // All 800 entries less those on the overwritten page: had it held 20, 780 would have to come
    // back.
    const std::size_t saved = 2 * kEntries - static_cast<std::size_t>(onPage);
    {
        auto prefs = open();
        ASSERT_TRUE(prefs->persistent());
        EXPECT_EQ(prefs->all().size(), saved);
        for (int i = 0; i < kEntries; ++i) {
            const std::string n = std::to_string(i);
            // The test knows how many entries were lost but not which, so it checks the value of
            // each one that is present; the count above covers the missing ones.
            if (prefs->all().count("Text" + n)) {
                EXPECT_EQ(prefs->getString("Text" + n), textOf(i));
            }
            if (prefs->all().count("Int" + n)) {
                EXPECT_EQ(prefs->getInt("Int" + n, -1), i);
            }
        }
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("the " + std::to_string(saved) + " entries still readable"))
        << log.lines()[0];
    const auto broken = brokenFiles();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(readFile(broken[0]) == damaged) << "the moved file was changed";

    // The saved entries are in the new file, which opens quietly.
    EXPECT_EQ(open()->all().size(), saved);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(PrefsFileTest, UnreadableEntriesAreSkippedAndTheRestIsRead) {
    open()->setInt("TotalCoins", 75);
    // One row of an unknown kind, one integer beyond 32 bits and one text marked as an int. Each
    // is skipped alone, and the file stays where it is instead of being moved aside as a broken
    // one.
    runSql(path_,
           "INSERT INTO prefs VALUES('Unknown', 'colour', 3);"
           "INSERT INTO prefs VALUES('TooBig', 'int', 5000000000);"
           "INSERT INTO prefs VALUES('IntAsText', 'int', 'seven');");
    ScopedLogCapture log;
    auto prefs = open();
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("TotalCoins"), 75);
    EXPECT_EQ(prefs->all().size(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("3 unreadable entries")) << log.lines()[0];
    EXPECT_TRUE(brokenFiles().empty());
}

TEST_F(PrefsFileTest, UnwritablePlaceKeepsProgressInMemory) {
    const fs::path regularFile = dir_ / "not-a-folder";
    writeFile(regularFile, "x");
    fs::create_directories(dir_ / "a-folder");
    const struct {
        const char* name;
        fs::path path;
    } cases[] = {
        {"folder is a regular file", regularFile / "progress.sqlite"},
        {"deeper under a regular file", regularFile / "sub" / "progress.sqlite"},
        {"store path is a folder", dir_ / "a-folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture log;
        auto prefs = PlayerPrefs::open(c.path.string());
        // A place that cannot be used still gives a working store, in memory. Null is kept for a
        // store that is open elsewhere, so callers can tell the two apart.
        ASSERT_NE(prefs, nullptr);
        EXPECT_FALSE(prefs->persistent());
        prefs->setInt("TotalCoins", 12);
        prefs->commit();
        prefs->setInt("TotalCoins", 13);
        prefs->commit();
        EXPECT_EQ(prefs->getInt("TotalCoins"), 13);
        // One line covers the opening and both failed commits; a game committing every frame must
        // not fill the log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("kept in memory")) << log.lines()[0];
    }
    EXPECT_EQ(readFile(regularFile), "x");
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
    EXPECT_TRUE(brokenFiles().empty());
}

TEST_F(PrefsFileTest, FailedCommitKeepsValuesAndIsRetried) {
    auto prefs = open();
    prefs->setInt("TotalCoins", 1);
    prefs->commit();

    // Another connection holds the write lock, so the frames' commits cannot write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without changing anything, so the store's
    // commits fail while its file stays intact.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ScopedLogCapture log;
    for (int frame = 2; frame <= 4; ++frame) {
        prefs->setInt("TotalCoins", frame);
        prefs->commit();
        EXPECT_EQ(prefs->getInt("TotalCoins"), frame);
    }
    // A wipe during the blocked time joins the changes still due, in order: it cancels the coins
    // of frames 2 to 4, and BestScore, set after it, stays.
    prefs->deleteAll();
    prefs->setInt("BestScore", 300);
    prefs->commit();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cannot save progress")) << log.lines()[0];
    // A failed commit does not demote the store to memory only; the changes wait for a later
    // commit.
    EXPECT_TRUE(prefs->persistent());

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    prefs->commit();  // nothing new this frame, but the earlier frames are still due
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("works again"));
    // Closed before reopening, because the path can be opened by one store at a time.
    prefs.reset();

    prefs = open();
    // The first commit had put 1 on disk. Reading 0 shows that the delayed wipe reached the file
    // too, not just the later set.
    EXPECT_EQ(prefs->getInt("TotalCoins"), 0);
    EXPECT_EQ(prefs->getInt("BestScore"), 300);
    EXPECT_EQ(prefs->all().size(), 1u);
}

// --- A folder that cannot be written, a full disk ----------------------------------------

using Fault = testing_support::FaultVfs::Mode;

class PrefsFaultTest : public PrefsFileTest {
protected:
    // A store of a player who has played for a while, closed normally (no WAL beside it).
    void storeProgress() {
        auto prefs = open();
        ASSERT_TRUE(prefs->persistent());
        prefs->setInt("TotalCoins", 100);
        prefs->setInt("BestScore", 540);
        prefs->setInt("FirstTimeTruck", 1);
        prefs->setFloat("BestDistance", 812.5f);
    }
    // Commits as the frames of a few seconds would, until the store is writable again.
    static void framesUntilSaved(PlayerPrefs& prefs) {
        // Commits are what bring a store back to persistent, so the loop just keeps committing.
        // The limit of 200 turns a store that stays unwritable into a failed expectation instead
        // of an endless loop.
        for (int frame = 0; frame < 200 && !prefs.persistent(); ++frame) prefs.commit();
    }

    // As a fixture member it outlives the stores a test opens in its body, so they can still close
    // through it.
    testing_support::FaultVfs vfs;
};

TEST_F(PrefsFaultTest, AFileThatCannotBeWrittenIsReadAndItsChangesLandLater) {
    for (const Fault fault : {Fault::ReadOnlyFolder, Fault::FullDisk}) {
        SCOPED_TRACE(fault == Fault::FullDisk ? "full disk" : "read-only folder");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Characters that mean something in a file URI, which the read-only opening uses.
        path_ = dir_ / "a folder %41?x=1#frag" / "progress.sqlite";
        storeProgress();
        const std::string before = readFile(path_);

        // Set after storeProgress() has closed its store, so the file is complete and only the new
        // launch meets the fault.
        vfs.mode = fault;
        ScopedLogCapture log;
        auto prefs = open();
        // Everything stored is there: no empty balance, no tutorials again.
        EXPECT_EQ(prefs->getInt("TotalCoins"), 100);
        EXPECT_EQ(prefs->getInt("BestScore"), 540);
        EXPECT_EQ(prefs->getInt("FirstTimeTruck"), 1);
        EXPECT_EQ(prefs->getFloat("BestDistance"), 812.5f);
        EXPECT_FALSE(prefs->persistent());

        // A run is banked while nothing can be written: kept, reported once.
        prefs->setInt("TotalCoins", 127);
        // Far more commits than needed to retry, yet the log must hold a single line in the end.
        for (int frame = 0; frame < 300; ++frame) prefs->commit();
        EXPECT_EQ(prefs->getInt("TotalCoins"), 127);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("cannot write to " + path_.string())) << log.lines()[0];
        EXPECT_TRUE(readFile(path_) == before) << "the file changed while it could not be written";

        // Then the disk allows it again.
        vfs.mode = Fault::None;
        // No value is set after the fault ends: the 127 from before has to be still due and land
        // by itself.
        framesUntilSaved(*prefs);
        EXPECT_TRUE(prefs->persistent());
        EXPECT_TRUE(log.contains("works again"));
        prefs.reset();

        prefs = open();
        EXPECT_EQ(prefs->getInt("TotalCoins"), 127);
        EXPECT_EQ(prefs->getInt("BestScore"), 540);
        // The four stored entries, with one changed: recovery writes the new coins and leaves the
        // rest in place.
        EXPECT_EQ(prefs->all().size(), 4u);
        EXPECT_TRUE(brokenFiles().empty());
    }
}

TEST_F(PrefsFaultTest, ALaunchThatNeverCouldWriteLeavesTheFileAsItWas) {
    storeProgress();
    const std::string before = readFile(path_);
    vfs.mode = Fault::ReadOnlyFolder;
    {
        ScopedLogCapture log;
        auto prefs = open();
        // The wipe and the new coins live in memory only. The scope ends while the fault is still
        // on, so the write at closing fails as well and the old progress stays.
        prefs->deleteAll();
        prefs->setInt("TotalCoins", 3);
        prefs->commit();
        EXPECT_EQ(log.lines().size(), 1u);
    }
    vfs.mode = Fault::None;
    EXPECT_TRUE(readFile(path_) == before);
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("TotalCoins"), 100);
    EXPECT_EQ(prefs->getInt("BestScore"), 540);
}

TEST_F(PrefsFaultTest, AFirstLaunchOnAFullDiskSavesOnceThereIsRoom) {
    vfs.mode = Fault::FullDisk;
    ScopedLogCapture log;
    // There is no file yet, so the store starts empty and must create the file later, once there
    // is room.
    auto prefs = open();
    EXPECT_TRUE(prefs->all().empty());
    EXPECT_FALSE(prefs->persistent());
    prefs->setInt("MultiplierValue", 1);
    prefs->setInt("TotalCoins", 9);
    prefs->commit();
    vfs.mode = Fault::None;
    framesUntilSaved(*prefs);
    EXPECT_TRUE(prefs->persistent());
    prefs.reset();
    EXPECT_EQ(open()->getInt("TotalCoins"), 9);
    EXPECT_EQ(log.lines().size(), 2u);  // cannot write, works again
}

TEST_F(PrefsFaultTest, ADiskThatFillsDuringTheGameKeepsTheChangesUntilThereIsRoom) {
    storeProgress();
    ScopedLogCapture log;
    auto prefs = open();
    // Opened before the disk fills, so the store is persistent from the start and the failure
    // comes in its commits, not in its opening.
    ASSERT_TRUE(prefs->persistent());
    vfs.mode = Fault::FullDisk;
    // Enough to need new pages of the WAL, which a full disk cannot give.
    for (int frame = 0; frame < 50; ++frame) {
        prefs->setString("Filler" + std::to_string(frame), std::string(2000, 'f'));
        prefs->setInt("TotalCoins", 100 + frame);
        prefs->commit();
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cannot save progress")) << log.lines()[0];
    vfs.mode = Fault::None;
    // One commit is enough here, unlike after an opening that could not write, where the tests go
    // through framesUntilSaved().
    prefs->commit();
    EXPECT_TRUE(log.contains("works again"));
    prefs.reset();
    prefs = open();
    // The last frame is number 49, so 100 + 49 coins.
    EXPECT_EQ(prefs->getInt("TotalCoins"), 149);
    EXPECT_EQ(prefs->getString("Filler49").size(), 2000u);
}

TEST_F(PrefsFaultTest, AFileChangedBeforeItCouldBeWrittenIsNotOverwritten) {
    storeProgress();
    vfs.mode = Fault::ReadOnlyFolder;
    ScopedLogCapture log;
    auto prefs = open();
    prefs->setInt("TotalCoins", 127);
    prefs->commit();
    vfs.mode = Fault::None;
    // Another connection changes the file while the store still has 127 waiting. The fault is
    // lifted first, so that this write can succeed.
    runSql(path_, "UPDATE prefs SET value = 400 WHERE key = 'TotalCoins'");
    framesUntilSaved(*prefs);
    // Even after all the commits the store stays in memory, since writing its older view would
    // undo the other change. The session keeps 127, while the file keeps 400.
    EXPECT_FALSE(prefs->persistent());
    EXPECT_TRUE(log.contains("has changed since it was read"));
    EXPECT_EQ(prefs->getInt("TotalCoins"), 127);
    prefs.reset();
    EXPECT_EQ(open()->getInt("TotalCoins"), 400);
}

// --- One process at a time ---------------------------------------------------------------

TEST_F(PrefsFileTest, AStoreOpenElsewhereIsRefusedUntilItCloses) {
    auto first = open();
    ASSERT_TRUE(first);
    first->setInt("TotalCoins", 100);
    first->commit();

    std::string inUse;
    // The refusal holds within one process too: the result is null and inUse names the holder,
    // here this very process, and the path.
    EXPECT_EQ(PlayerPrefs::open(path_.string(), &inUse), nullptr);
    EXPECT_NE(inUse.find("(" + std::to_string(getpid()) + ")"), std::string::npos) << inUse;
    EXPECT_NE(inUse.find(path_.string()), std::string::npos) << inUse;

    first.reset();
    // Emptied so that a message printed by the next assertion can only come from the second
    // opening.
    inUse.clear();
    auto second = PlayerPrefs::open(path_.string(), &inUse);
    ASSERT_TRUE(second) << inUse;
    EXPECT_EQ(second->getInt("TotalCoins"), 100);
}

TEST_F(PrefsFileTest, AKilledHolderLeavesTheStoreFree) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto prefs = PlayerPrefs::open(path_.string());
        prefs->setInt("TotalCoins", 5);
        prefs->commit();
        // SIGKILL runs no destructor, so the store is not closed. The lock has to go with the
        // process, and the coins must be on disk from the commit alone.
        raise(SIGKILL);
    }
    int status = 0;
    // Waiting makes sure the child is gone before the path is opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string inUse;
    auto prefs = PlayerPrefs::open(path_.string(), &inUse);
    ASSERT_TRUE(prefs) << inUse;
    EXPECT_EQ(prefs->getInt("TotalCoins"), 5);
}

// --- A process killed between frames -----------------------------------------------------

// Every frame writes "a" and "b" with the frame's number and a delete-all every tenth frame,
// so a frame is either fully on disk or not at all: after reopening, a == b.
void childFrames(const std::string& path, int frames, int reportFd) {
    auto prefs = PlayerPrefs::open(path);
    // _exit rather than exit, so the child does not run the cleanup of the test program it was
    // forked from. The codes 3 and 4 tell the parent where it stopped.
    if (!prefs->persistent()) _exit(3);
    for (std::int32_t frame = 1; frame <= frames; ++frame) {
        if (frame % 10 == 0) prefs->deleteAll();
        prefs->setInt("a", frame);
        prefs->setString("text", std::string(static_cast<std::size_t>(frame % 50), 'x'));
        // Set last, with the text in between, so a frame written in part would leave a and b
        // apart.
        prefs->setInt("b", frame);
        prefs->commit();
        // Reported only after commit() has returned, so a number in the pipe stands for a frame
        // that must be on disk. A descriptor of -1 turns reporting off.
        if (reportFd >= 0 && write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
    // Leave without closing anything, as a killed process would.
    _exit(0);
}

TEST_F(PrefsFileTest, CommitSurvivesExitRightAfterIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) childFrames(path_.string(), 57, -1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ScopedLogCapture log;
    auto prefs = open();
    EXPECT_EQ(prefs->getInt("a"), 57);
    EXPECT_EQ(prefs->getInt("b"), 57);
    // Frame 57 wrote 57 % 50 = 7 letters. The last wipe came in frame 50, and each frame after it
    // set all three keys again.
    EXPECT_EQ(prefs->getString("text"), std::string(7, 'x'));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsFileTest, KilledProcessLeavesOnlyWholeFrames) {
    // The rounds share one file, so the second and third open what a killed process left behind.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            childFrames(path_.string(), 1'000'000, fds[1]);
        }
        // The parent must drop its copy of the writing end; otherwise the pipe would not end with
        // the child's death and the draining loop below would wait for ever.
        close(fds[1]);

        // Let it commit a while, then kill it in the middle of whatever it is doing.
        std::int32_t reported = 0;
        // 40, 77 and 114 reported frames, so the kill falls at different places in the run.
        const std::int32_t killAfter = 40 + 37 * round;
        while (reported < killAfter &&
               read(fds[0], &reported, sizeof reported) == sizeof reported) {
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
        // Takes the numbers the child sent before it died but the parent had not read yet. Without
        // this, reported would lag behind the file and the upper limit below would fail.
        for (std::int32_t frame = 0; read(fds[0], &frame, sizeof frame) == sizeof frame;)
            reported = frame;
        close(fds[0]);
        ASSERT_GE(reported, killAfter);

        ScopedLogCapture log;
        auto prefs = open();
        const std::int32_t a = prefs->getInt("a");
        EXPECT_EQ(prefs->getInt("b"), a);
        // Every reported frame is on disk; at most one more was committed and not reported.
        EXPECT_GE(a, reported);
        // The extra frame is one whose commit finished just before the kill, ahead of its report.
        EXPECT_LE(a, reported + 1);
        EXPECT_EQ(prefs->getString("text"), std::string(static_cast<std::size_t>(a % 50), 'x'));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(brokenFiles().empty());
    }
}

}  // namespace

// A lock file nobody can write holds an earlier run's process id: the refusal of a second game
// must not name it as the holder. Run as another user, since the owner (root in a container)
// could write the file.
TEST(PrefsLock, ALockFileThatCannotBeWrittenNamesNoStaleHolder) {
    // Only root can take on another user's id, and root could write the lock file whatever its
    // permissions say, so the store is opened in a child that gives up root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs to switch to another user";
    char pattern[] = "/tmp/tiltride-lock-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // mkdtemp makes a folder for its owner alone; the child's other user has to get into it.
    fs::permissions(dir, fs::perms::all);
    const std::string store = dir + "/progress.sqlite";
    {
        std::ofstream lock(store + ".lock");
        lock << "99999\n";
    }
    fs::permissions(store + ".lock", fs::perms(0444));
    // The running game: it holds the lock without having written its id.
    const int held = ::open((store + ".lock").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // flock works on a descriptor opened for reading, so the lock can be held while the stale id
    // stays in the file. LOCK_NB makes a taken lock an error instead of a wait.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        std::string inUse;
        const auto prefs = PlayerPrefs::open(store, &inUse);
        const std::string said = prefs ? "opened" : inUse;
        // The child sends its answer through the pipe and leaves the checking to the parent, as a
        // failed expectation in a forked child would not count in the parent's results.
        if (::write(out[1], said.data(), said.size()) < 0) ::_exit(4);
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buf[512];
    // Reads until the child's end closes, before waiting for it, so the child cannot hang on a
    // full pipe.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, buf + n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(held);
    // Cleaned up ahead of the assertions, so a failure leaves no folder behind.
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The refusal still names the store, but without the id found in a file the holder did not
    // write.
    EXPECT_NE(said.find("has the progress store " + store + " open"), std::string::npos) << said;
    EXPECT_EQ(said.find("99999"), std::string::npos) << said;
}
