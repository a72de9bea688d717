// Moving a house on the desktop: --export writes the save as a save file, --import takes one
// in whole after backing the save up; a file that is refused, or a save a running game holds,
// leaves the save exactly as it was.
#include "platform/save_transfer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "platform/save_backups.h"
#include "platform/sqlite_store.h"
#include "platform/temp_dir.h"
#include "support/house_of_every_kind.h"

namespace {

using rt::Value;
using testing_support::TempDir;

// Moves saves between folders with exportSave and importSave and compares both the values and the
// raw bytes before and after. makeSave and saveIn each open a backend for a single write or load
// and close it again, since a backend left open holds the save and makes a transfer fail. The
// fixture supplies two save folders, a text file to carry the house between them, and the message
// in which a call explains itself.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

rt::ValueMap everyKind() {
  return testing_support::houseOfEveryKind();
}

// A save in `dir` holding exactly `values`.
void makeSave(const std::string& dir, const rt::ValueMap& values) {
  platform::SqliteBackend backend(dir, nullptr);
  ASSERT_TRUE(backend.write(values));
}

rt::ValueMap saveIn(const std::string& dir) {
  return platform::SqliteBackend(dir, nullptr).load();
}

struct SaveTransfer : ::testing::Test {
  TempDir tmp;
  // These are only paths, and the backend creates a folder when it first writes there. tmp has to
  // be declared before them, because members are initialised in order of declaration.
  std::string desktop = tmp / "desktop", other = tmp / "other", file = tmp / "house.txt";
  std::string message;
};

TEST_F(SaveTransfer, AnExportedHouseImportsWholeElsewhereAndTheHouseBeforeIsBackedUp) {
  makeSave(desktop, everyKind());
  ASSERT_TRUE(platform::exportSave(desktop, file, message)) << message;
  EXPECT_EQ(rt::parseSaveText(readBytes(file)).values, everyKind());

  const rt::ValueMap before{{"coin", Value(5)}, {"fcat7", Value(3)}};
  makeSave(other, before);
  // Counted after makeSave, whose first write may already have left a backup, so that the import
  // has to add exactly one.
  const size_t backups = platform::listBackups(other).size();
  ASSERT_TRUE(platform::importSave(other, file, message)) << message;
  // Exactly the exported house: fcat7, which only the house before had, is gone.
  EXPECT_EQ(saveIn(other), everyKind());

  std::vector<std::string> now = platform::listBackups(other);
  ASSERT_EQ(now.size(), backups + 1);
  EXPECT_NE(now[0].find("import"), std::string::npos) << now[0];
  EXPECT_NE(message.find(now[0]), std::string::npos) << message;
  std::string restored = tmp / "restored";
  std::filesystem::create_directory(restored);
  // A backup is a complete save: copied in under the name save.db, it opens with the values from
  // before the import.
  std::filesystem::copy_file(now[0], restored + "/save.db");
  EXPECT_EQ(saveIn(restored), before);
}

TEST_F(SaveTransfer, ARefusedFileLeavesTheSaveExactlyAsItWas) {
  makeSave(desktop, everyKind());
  ASSERT_TRUE(platform::exportSave(desktop, file, message)) << message;
  const std::string good = readBytes(file);
  makeSave(other, {{"coin", Value(5)}});
  const std::string saveBytes = readBytes(other + "/save.db");
  const auto backups = platform::listBackups(other);

  const std::string cases[] = {
      "a note to self\n",                                  // not a save
      "Whisker House save 9\ncoin integer 1\nend 1\n",     // a newer version
      "Whisker House save 1\ncoin integer lots\nend 1\n",  // a bad value
      "Whisker House save 1\nco in integer 1\nend 1\n",    // a bad key
      good.substr(0, good.find("itemList")),               // cut at a line break
      good.substr(0, good.find("[1,4") + 3),               // cut mid-value
  };
  // The first cut leaves whole lines, so only the missing end line gives it away. The second keeps
  // three characters from "[1,4", so the text stops at "[1,".
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    writeBytes(file, text);
    EXPECT_FALSE(platform::importSave(other, file, message));
    EXPECT_EQ(message, rt::parseSaveText(text).error);
    EXPECT_EQ(readBytes(other + "/save.db"), saveBytes);
    // An unchanged list shows that a bad file is turned down before any backup is made.
    EXPECT_EQ(platform::listBackups(other), backups);
  }
  EXPECT_FALSE(platform::importSave(other, tmp / "no such file", message));
  EXPECT_NE(message.find("no such file"), std::string::npos) << message;
  EXPECT_EQ(saveIn(other), (rt::ValueMap{{"coin", Value(5)}}));
}

TEST_F(SaveTransfer, ASaveARunningGameHoldsIsNeitherExportedNorReplaced) {
  makeSave(desktop, everyKind());
  const auto backups = platform::listBackups(desktop);
  writeBytes(file, "earlier");
  // A valid file, written while the save is free, so that the import below can fail only because
  // the save is held.
  ASSERT_TRUE(platform::exportSave(desktop, tmp / "good.txt", message)) << message;
  {
    platform::SqliteBackend running(desktop, nullptr);
    ASSERT_FALSE(running.inUse());
    EXPECT_FALSE(platform::exportSave(desktop, file, message));
    EXPECT_NE(message.find(platform::kSaveInUse), std::string::npos) << message;
    // A refused export must not even empty the file that was there before.
    EXPECT_EQ(readBytes(file), "earlier");
    EXPECT_FALSE(platform::importSave(desktop, tmp / "good.txt", message));
    EXPECT_NE(message.find(platform::kSaveInUse), std::string::npos) << message;
  }
  EXPECT_EQ(platform::listBackups(desktop), backups);
  EXPECT_EQ(saveIn(desktop), everyKind());
}

TEST_F(SaveTransfer, AnExportNeverWritesOverTheSaveItself) {
  makeSave(desktop, everyKind());
  const std::string saveBytes = readBytes(desktop + "/save.db");
  // The third target is the save spelled another way, which comparing the path texts would miss.
  // The second is the name SQLite gives its rollback journal, so a file left there could be taken
  // for one.
  for (const std::string& target : {desktop + "/save.db", desktop + "/save.db-journal",
                                    desktop + "/../desktop/save.db", desktop}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(platform::exportSave(desktop, target, message));
    EXPECT_NE(message, "");
  }
  EXPECT_FALSE(std::filesystem::exists(desktop + "/save.db-journal"));
  EXPECT_EQ(readBytes(desktop + "/save.db"), saveBytes);
  EXPECT_EQ(saveIn(desktop), everyKind());
  // Nothing to export is said, and no save is made for it.
  EXPECT_FALSE(platform::exportSave(tmp / "nobody", file, message));
  EXPECT_FALSE(std::filesystem::exists(tmp / "nobody/save.db"));
}

}  // namespace
