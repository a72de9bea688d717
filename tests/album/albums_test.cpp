// The three albums: the cat album's marks and counts, the story lists' locks, the birds.
#include "support/game.h"

using testing_support::Game;

namespace {

// Opens the house's menu first, then taps `button`, the name of a child of menuMc; the game must
// be on the house screen.
void toScreen(Game& g, const char* button) {
  g.run(std::string("tap game.menuMc.menuBtn\ntap game.menuMc.") + button);
}

// Follows one cat's mark from shown to gone, then the counts, then the paging from end to end.
TEST(CatAlbum, MarksAndVisitCounts) {
  Game g;
  // The four values cover a cat still marked new (1), one past that (2), a two-digit count (11)
  // and one on the last page; fcat4 is left unset for the unmet face.
  g.startInHouse(3, "set fcat1 1\nset fcat2 2\nset fcat3 11\nset fcat28 1");
  toScreen(g, "catAlbumBtn");
  ASSERT_EQ(g.rootLabel(), "catAlbum");
  EXPECT_EQ(g.frameOf("catAlbum.room1.kind4Mc"), 1) << "never visited: the unmet face";
  EXPECT_TRUE(g.visible("catAlbum.room1.kind1Mc.newMc"));
  EXPECT_FALSE(g.visible("catAlbum.room1.kind2Mc.newMc")) << "two visits before the album";
  g.run("tap catAlbum.room1.kind1Mc.st1Btn");
  // Opening the entry raises the stored 1 to 2, and that takes the mark away. The panel shows one
  // less than the stored number: 2 reads "1", and 11 reads "10" below.
  EXPECT_EQ(g.one("get fcat1"), "fcat1=2");
  EXPECT_FALSE(g.visible("catAlbum.room1.kind1Mc.newMc"));
  EXPECT_EQ(g.frameOf("catAlbum.plof1Mc"), 2);
  auto count = [&](const std::string& p) {
    return static_cast<rt::TextField&>(g.d.clip(p + ".kaiText")).text();
  };
  EXPECT_EQ(count("catAlbum.plof1Mc"), "1");
  g.run("tap catAlbum.room1.kind3Mc.st1Btn");
  EXPECT_EQ(count("catAlbum.plof1Mc"), "10");
  // The strip is still at page 1 here; a tap by name reaches an entry on a page that has not been
  // turned to. Page 4's entry opens plof4Mc, not plof1Mc.
  g.run("tap catAlbum.room4.kind28Mc.st1Btn");
  EXPECT_EQ(g.frameOf("catAlbum.plof4Mc"), 2);
  // Pages: the left arrow is hidden on page 1, the right one on page 4.
  EXPECT_FALSE(g.visible("catAlbum.ss.leftBtn"));
  // There is no page before the first, so p must stay 1.
  g.run("swipe right\ntick 5");
  EXPECT_EQ(g.d.clip("catAlbum").property("p")->asInt(), 1);
  // One arrow tap and two swipes take p from 1 to 4, and forty ticks let the strip arrive. The
  // last swipe has no page to go to and must change nothing.
  g.run("tap catAlbum.ss.rightBtn\nswipe left\nswipe left\ntick 40\nswipe left\ntick");
  EXPECT_EQ(g.d.clip("catAlbum").property("p")->asInt(), 4);
  // Page 4 at rest puts page 1 three widths to the left: -720 * 3 = -2160.
  EXPECT_EQ(g.d.clip("catAlbum.room1").x(), -2160);
  EXPECT_FALSE(g.visible("catAlbum.ss.rightBtn"));
  g.run("tap catAlbum.ss.backBtn");
  EXPECT_EQ(g.rootLabel(), "game");
}

// A story opens when its member's level is above the story's number. The levels 4, 1 and 11 try
// the middle and both ends of that rule.
TEST(StoryAlbum, StoriesUnlockWithTheMembersOwnLevelAndMarksGoForGood) {
  Game g;
  // c3love is the father's level, c4love the mother's and c2love the daughter's; pa2 marks the
  // father's story 2 as already seen.
  g.startInHouse(3, "set c3love 4\nset c4love 1\nset c2love 11\nset pa2 true");
  toScreen(g, "albumBtn");
  ASSERT_EQ(g.rootLabel(), "album");
  EXPECT_EQ(static_cast<rt::TextField&>(g.d.clip("album.storyAlbumTopMc.em2.shinText")).text(),
            "4");
  g.run("tap album.storyAlbumTopMc.em2");  // the father
  const std::string list = "album.storyPageMc.storyPagerMc.room1";
  for (int n = 1; n <= 6; ++n) {
    std::string b = list + ".st" + std::to_string(n) + "Btn";
    // Level 4 opens stories 1 to 3. Story 2 is open but has been seen, so it alone of the three
    // shows no mark.
    bool open = n < 4;
    EXPECT_EQ(g.d.clip(b).alpha(), open ? 1 : 0.3) << n;
    EXPECT_EQ(g.visible(b + ".newMc"), open && n != 2) << n;
  }
  g.run("tap " + list + ".st3Btn");
  EXPECT_EQ(g.one("get pa3"), "pa3=true");
  EXPECT_FALSE(g.visible(list + ".st3Btn.newMc"));
  EXPECT_TRUE(g.visible(list + ".st1Btn.newMc")) << "only story 3's mark goes";
  // Frame 1 is the closed state, so story n shows on frame n + 1: story 3 on frame 4.
  EXPECT_EQ(g.frameOf("album.storyPageMc.storyMc"), 4);
  g.run("tap album.storyPageMc.storyMc.storyCloseMc.closeBtn");
  EXPECT_EQ(g.frameOf("album.storyPageMc.storyMc"), 1);
  g.run("tap " + list + ".st4Btn");
  // Tapping a locked story must store nothing, or its mark would already be gone once it unlocks.
  EXPECT_EQ(g.one("get pa4"), "pa4=unset") << "locked";
  // The mother at level 1: all locked; the daughter at the top: all open.
  g.run("tap album.storyPageMc.storyPagerMc.ss.backBtn\ntap album.storyAlbumTopMc.em1");
  EXPECT_EQ(g.d.clip(list + ".st1Btn").alpha(), 0.3);
  g.run("tap album.storyPageMc.storyPagerMc.ss.backBtn\ntap album.storyAlbumTopMc.em3");
  // Level 11 is above 10, so story 10 on the second page is open.
  EXPECT_EQ(g.d.clip("album.storyPageMc.storyPagerMc.room2.st10Btn").alpha(), 1);
}

// ftori3 lists the bird's stories by number, and a 0 among them records that its entry has been
// opened.
TEST(BirdAlbum, EntriesStoriesAndTheMarkerKeptWhereItWasAppended) {
  Game g;
  g.startInHouse(3, "set ftori3 [4]");
  toScreen(g, "toriBtn");
  ASSERT_EQ(g.rootLabel(), "toriAlbum");
  EXPECT_EQ(g.frameOf("toriAlbum.birdAlbumTopMc.em1"), 1) << "not met";
  EXPECT_EQ(g.frameOf("toriAlbum.birdAlbumTopMc.em3"), 2);
  EXPECT_TRUE(g.visible("toriAlbum.birdAlbumTopMc.em3.newMc"));
  g.run("tap toriAlbum.birdAlbumTopMc.em3.st1Btn");
  // Opening the entry appends the 0 behind the story already there.
  EXPECT_EQ(g.one("get ftori3"), "ftori3=[4,0]");
  EXPECT_EQ(g.d.stage().root()->child("toriAlbum").currentLabel(), "tori3");
  const std::string list = "toriAlbum.birdStoryListMc";
  EXPECT_EQ(g.d.clip(list + ".st4Btn").alpha(), 1);
  EXPECT_EQ(g.d.clip(list + ".st1Btn").alpha(), 0.3);
  // Story 1 is not in the list, so it is dimmed and carries no mark either.
  EXPECT_FALSE(g.visible(list + ".st1Btn.newMc"));
  g.run("tap " + list + ".st4Btn");
  EXPECT_EQ(g.one("get t3n4"), "t3n4=true");
  EXPECT_EQ(g.frameOf("toriAlbum.storyMc"), 5);
  g.run("tap toriAlbum.storyMc.storyCloseMc.closeBtn\ntap toriAlbum.birdPageBackMc.backBtn");
  // A later visit with a new story: the entry's mark stays gone, the story's own shows.
  g.run("set ftori3 [4,0,2]\ntap toriAlbum.birdAlbumTopMc.backBtn");
  // The list was changed before leaving, so the album is entered again with story 2 already in it.
  toScreen(g, "toriBtn");
  EXPECT_FALSE(g.visible("toriAlbum.birdAlbumTopMc.em3.newMc"));
  g.run("tap toriAlbum.birdAlbumTopMc.em3.st1Btn");
  // The 0 is found in the middle of the list, so a second opening must neither append another nor
  // move it.
  EXPECT_EQ(g.one("get ftori3"), "ftori3=[4,0,2]");
  EXPECT_TRUE(g.visible(list + ".st2Btn.newMc"));
  // Story 4 was read above, which set t3n4, so only story 2 is marked.
  EXPECT_FALSE(g.visible(list + ".st4Btn.newMc"));
}

}  // namespace
