// Damaged files never crash the loader and end in a tip, and a save killed at any moment
// leaves a whole file behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>

#include "LateGame.h"
#include "SavesFixture.h"

namespace {

// A plain write: these files are thrown away, they need no flush.
void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

}  // namespace

TEST_F(SavesTest, FileCutAtEveryLengthEndsInATip) {
    NewGame(PlayerCareer::Summoner);
    lategame::Fill(3, 1, 2);  // every kind of record, few of each
    SaveLoadManager::Save(true);
    const std::string whole = FileBytes(PlayerCareer::Summoner);
    ASSERT_GT(whole.size(), 1000u);
    const std::string path = PathOf(PlayerCareer::Summoner);
    engine::Prefs::DeleteAll();
    engine::Prefs::SetInt("money", 17);
    for (size_t n = 0; n < whole.size(); ++n) {
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        // Through the file for a few lengths, from memory for the rest (the same reader).
        bool loaded;
        if (n < 16 || n % 997 == 0) {
            PutFile(path, whole.substr(0, n));
            loaded = SaveLoadManager::Load(PlayerCareer::Summoner);
        } else {
            loaded = SaveLoadManager::LoadBytes(whole.substr(0, n), PlayerCareer::Summoner, "cut");
        }
        ASSERT_FALSE(loaded) << n;
        ASSERT_EQ(LastTip(), "存档格式不兼容") << n;
        ASSERT_EQ(Player::GetMoney(), 17) << n;
        ASSERT_EQ(engine::Prefs::GetInt("life", -1), -1) << n;  // no counter is written
    }
    PutFile(path, whole);
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Summoner));
    EXPECT_TRUE(SaveLoadManager::WriteCareerFile(true) == whole);
}

TEST_F(SavesTest, FilesWithFlippedBytesNeverCrash) {
    NewGame(PlayerCareer::Archer);
    lategame::Fill(4, 2);
    SaveLoadManager::Save(true);
    const std::string whole = FileBytes(PlayerCareer::Archer);
    std::mt19937 rng(20240220);
    int refused = 0, loaded = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string bytes = whole;
        int flips = 1 + (int)(rng() % 4);
        for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] ^= (char)(1 + rng() % 255);
        engine::Prefs::SetInt("money", -5);
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        if (SaveLoadManager::LoadBytes(bytes, PlayerCareer::Archer, "flipped")) {
            // A flip in a plain value reads as another value: a whole, loadable save.
            ++loaded;
            ASSERT_EQ(TipCount(), 0u);
        } else {
            ++refused;
            // Another career's flag flipped in is refused silently; everything else tips.
            if (Player::m_career == PlayerCareer::Archer) {
                ASSERT_EQ(TipCount(), 1u) << i;
            }
            ASSERT_EQ(Player::GetMoney(), -5) << i;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
    // The loads in between left nothing behind that the whole file does not overwrite. A
    // flip in a box key made a box of that key, and a load keeps boxes its file does not
    // name: those go first.
    for (auto it = Player::m_dicStorageBox.begin(); it != Player::m_dicStorageBox.end();)
        it = (it->first == "101" || it->first == "102" || it->first == "103") ? std::next(it)
                                                                               : Player::m_dicStorageBox.erase(it);
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Archer));
    EXPECT_TRUE(SaveLoadManager::WriteCareerFile(true) == whole);
}

// A child saves as fast as it can and is killed at a random moment after its first save
// of the round is on disk (the writer thread writes while the child makes the next); each
// time, the file left behind loads as one whole save (its day and money were written
// together, and it is the child's).
TEST_F(SavesTest, SaveKilledAtAnyMomentLeavesAWholeFile) {
    NewGame(PlayerCareer::Warrior);
    lategame::Fill(1, 2);
    Player::m_day = 0;
    Player::SetMoney(0);
    SaveLoadManager::Save(true);
    SaveLoadManager::WaitForSaves();  // on disk before the children start, not after theirs
    std::mt19937 rng(7);
    for (int round = 1; round <= 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            for (int i = 1; std::chrono::steady_clock::now() < until; ++i) {
                Player::m_day = 1000 * round + i;
                Player::SetMoney(1000 * round + i);
                SaveLoadManager::Save(true);
                if (i == 1) SaveLoadManager::WaitForSaves();
                char done = 1;
                if (write(fds[1], &done, 1) != 1) break;
            }
            _exit(0);
        }
        close(fds[1]);
        char done = 0;
        ASSERT_EQ(read(fds[0], &done, 1), 1) << "the child saved nothing";
        usleep(rng() % 8000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        Player::m_day = -7;
        ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Warrior)) << "round " << round << ": " << LastTip();
        EXPECT_EQ(Player::m_day, Player::GetMoney()) << round;
        EXPECT_GT(Player::m_day, 1000 * round) << round;
        EXPECT_LT(Player::m_day, 1000 * (round + 1)) << round;
    }
    // The next save clears what the killed ones left half-written.
    SaveLoadManager::Save(true);
    SaveLoadManager::WaitForSaves();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string(), "Warrior.dat");
}
