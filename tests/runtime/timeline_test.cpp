// Frames, labels and the order of arrival: what every clip of the game relies on.
#include "support/test_stage.h"

using testing_support::Recorder;
using testing_support::TestStage;
using Journal = std::vector<std::string>;

namespace {

const char* kScene = R"({"classes": [
  {"name": "rootMc", "frames": 4, "labels": {"two": 2, "four": 4},
   "layers": [
     {"clip": "a", "class": "boxMc", "frames": [1, 2]},
     {"clip": "b", "class": "boxMc", "frames": [2, 3]},
     {"clip": "c", "class": "boxMc", "frames": [1, 1]}]},
  {"name": "boxMc", "frames": 1, "layers": [{"clip": "inner", "class": "leafMc"}]},
  {"name": "leafMc", "frames": 3}
]})";

TEST(Timeline, ChildrenArriveBeforeTheirParentsAction) {
  TestStage t(kScene);
  t.stage->start("rootMc");
  EXPECT_EQ(t.take(), (Journal{"a.inner@1", "a@1", "c.inner@1", "c@1", "root@1"}));
}

TEST(Timeline, EverySiblingOfAFrameExistsBeforeTheFirstAction) {
  TestStage t(kScene);
  Recorder::actions()["a"] = [&](Recorder& a, int) {
    rt::Clip* c = a.parent()->findChild("c");
    testing_support::journal().push_back(c ? "c made, at frame " + std::to_string(c->currentFrame())
                                           : "no c");
    if (c) c->gotoAndStop(1);  // moving a sibling early makes it arrive now, once
  };
  t.stage->start("rootMc");
  EXPECT_EQ(t.take(),
            (Journal{"a.inner@1", "a@1", "c made, at frame 0", "c.inner@1", "c@1", "root@1"}));
}

TEST(Timeline, AMoveDropsFirstThenCreatesThenActs) {
  TestStage t(kScene);
  Recorder::actions()["b"] = [&](Recorder&, int) {
    testing_support::journal().push_back(t.at("root").findChild("c") ? "c still there" : "c gone");
  };
  t.stage->start("rootMc");
  t.at("root").stop();
  t.take();
  t.at("root").gotoAndStop("two");
  // a stays (placed on 1 and 2) and does not arrive again; c is dropped before b is made.
  EXPECT_EQ(t.take(), (Journal{"b.inner@1", "b@1", "c gone", "root@2"}));
  t.stage->tick();
  Journal freed = t.take();
  EXPECT_NE(std::find(freed.begin(), freed.end(), "free c"), freed.end());
}

TEST(Timeline, MovesThatChangeNothingRunNothing) {
  TestStage t(kScene);
  t.stage->start("rootMc");
  rt::Clip& root = t.at("root");
  root.gotoAndStop(2);
  t.take();
  root.gotoAndStop(2);  // the frame it shows
  root.gotoAndPlay("two");
  EXPECT_EQ(t.take(), Journal{});
  EXPECT_TRUE(root.isPlaying());
  root.gotoAndStop(99);  // past the last shows the last
  EXPECT_EQ(root.currentFrame(), 4);
  EXPECT_EQ(root.currentLabel(), "four");
  EXPECT_THROW(root.gotoAndStop("nowhere"), rt::Failure);
  t.stage->setStrict(false);
  root.gotoAndStop("nowhere");  // logged and ignored in the shipped game
  EXPECT_EQ(root.currentFrame(), 4);
}

TEST(Timeline, NewClipsPlayFromFrameOneAndWrap) {
  TestStage t(kScene);
  t.stage->start("rootMc");
  rt::Clip& root = t.at("root");
  root.stop();
  rt::Clip& leaf = t.at("a.inner");
  rt::Clip& box = t.at("a");
  EXPECT_TRUE(leaf.isPlaying());
  EXPECT_FALSE(box.isPlaying());  // one frame: never advances
  t.take();
  t.stage->tick();
  t.stage->tick();
  t.stage->tick();
  // 2, 3, then back to 1, whose action runs again.
  EXPECT_EQ(t.take(), (Journal{"a.inner@2", "c.inner@2", "a.inner@3", "c.inner@3", "a.inner@1",
                               "c.inner@1"}));
}

TEST(Timeline, AClipMadeDuringATickShowsItsFirstFrameForThatTick) {
  TestStage t(kScene);
  t.stage->start("rootMc");  // root plays: next tick it moves to 2 and makes b
  t.take();
  t.stage->tick();
  EXPECT_EQ(t.at("b.inner").currentFrame(), 1);
  EXPECT_EQ(t.at("a.inner").currentFrame(), 2);
}

TEST(Timeline, ANestedMoveEndsTheOuterArrival) {
  TestStage t(kScene);
  // b's first action sends the root on to frame 4: the root's frame 2 action never runs.
  Recorder::actions()["b"] = [&](Recorder&, int) { t.at("root").gotoAndStop("four"); };
  t.stage->start("rootMc");
  t.at("root").stop();
  t.take();
  t.at("root").gotoAndStop(2);
  EXPECT_EQ(t.take(), (Journal{"b.inner@1", "b@1", "root@4"}));
  EXPECT_EQ(t.at("root").currentFrame(), 4);
  EXPECT_EQ(t.stage->find("b"), nullptr);
}

TEST(Timeline, KeyframesPoseChildrenUntilCodeMovesThem) {
  TestStage t(R"({"classes": [
    {"name": "rootMc", "frames": 5, "layers": [
      {"clip": "m", "class": "leafMc", "x": 0, "keys": [{"f": 1, "x": 0}, {"f": 5, "x": 100, "a": 0}]}]},
    {"name": "leafMc", "frames": 1}]})");
  t.stage->start("rootMc");
  rt::Clip& m = t.at("m");
  t.stage->tick();
  EXPECT_DOUBLE_EQ(m.x(), 25);
  EXPECT_DOUBLE_EQ(m.alpha(), 0.75);
  m.setX(7);
  t.stage->tick();
  EXPECT_DOUBLE_EQ(m.x(), 7);
}

// Clips advance in tree order (a parent before its children, children in placement order),
// whichever started first; one started by a tick handler first advances on the next tick, and
// one dropped by an earlier clip's arrival does not advance at all.
TEST(Timeline, PlayingClipsAdvanceInTreeOrder) {
  TestStage t(R"({"classes": [
    {"name": "rootMc", "frames": 1, "layers": [
      {"clip": "p", "class": "leafMc"}, {"clip": "q", "class": "leafMc"},
      {"clip": "r", "class": "leafMc"}]},
    {"name": "leafMc", "frames": 3}]})");
  t.stage->start("rootMc");
  rt::Clip &p = t.at("p"), &q = t.at("q"), &r = t.at("r");
  for (rt::Clip* c : {&p, &q, &r}) c->stop();
  t.take();
  t.stage->tick();
  EXPECT_EQ(t.take(), Journal{});
  r.play();
  p.play();
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"p@2", "r@2"}));
  q.gotoAndPlay(3);
  t.take();
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"p@3", "q@1", "r@3"}));
  p.stop();
  r.listen(rt::EventType::Tick, {&r, 0}, rt::HandlerKey::of(&r, 1), [&](rt::Event&) { p.play(); });
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"q@2", "r@1"}));
  t.stage->tick();
  EXPECT_EQ(t.take(), (Journal{"p@1", "q@3", "r@2"}));

  TestStage u(kScene);
  u.stage->start("rootMc");  // the root plays, and so do a.inner and c.inner
  u.take();
  u.stage->tick();  // the root's frame 2 drops c before c.inner's turn, and makes b
  EXPECT_EQ(u.take(), (Journal{"b.inner@1", "b@1", "root@2", "a.inner@2", "free c", "free inner"}));
  u.stage->tick();  // b.inner made last tick now plays; a and a.inner go
  EXPECT_EQ(u.take(), (Journal{"root@3", "b.inner@2", "free a", "free inner"}));
  u.stage->tick();
  EXPECT_EQ(u.take(), (Journal{"root@4", "free b", "free inner"}));
}

// What code asks for on every tick is found once and found again when it changed: a label's
// frame for each class it is used on, a child by name while the children stay the same.
TEST(Timeline, LabelsAndChildrenAskedForOftenFollowChanges) {
  TestStage t(R"({"classes": [
    {"name": "rootMc", "frames": 4, "labels": {"go": 3},
     "layers": [{"clip": "a", "class": "leafMc", "frames": [1, 2]},
                {"clip": "b", "class": "leafMc", "frames": [2, 3]}]},
    {"name": "leafMc", "frames": 3, "labels": {"go": 2}}]})");
  t.stage->start("rootMc");
  rt::Clip& root = t.at("root");
  root.stop();
  rt::Label go{"go"}, nowhere{"nowhere"};
  root.gotoAndStop(go);
  EXPECT_EQ(root.currentFrame(), 3);
  EXPECT_EQ(root.currentLabel(), "go");
  t.at("b").gotoAndStop(go);
  EXPECT_EQ(t.at("b").currentFrame(), 2);
  root.gotoAndStop(1);
  EXPECT_EQ(root.currentLabel(), "");
  root.gotoAndPlay(go);
  EXPECT_EQ(root.currentFrame(), 3);
  EXPECT_TRUE(root.isPlaying());
  root.stop();
  EXPECT_THROW(root.gotoAndStop(nowhere), rt::Failure);
  EXPECT_THROW(root.gotoAndStop(nowhere), rt::Failure) << "an unknown label fails every time";

  rt::ChildLink b{"b"}, a{"a"};
  for (int frame : {1, 2, 3, 3, 4, 2, 1, 2}) {
    root.gotoAndStop(frame);
    EXPECT_EQ(root.findChild(b), root.findChild("b")) << "frame " << frame;
    EXPECT_EQ(root.findChild(a), root.findChild("a")) << "frame " << frame;
  }
  EXPECT_EQ(&root.child(b), root.findChild("b"));
  rt::Clip* added = root.addChild("leafMc", "b");  // a second b, above the first
  EXPECT_EQ(root.findChild(b), root.findChild("b"));
  root.removeChild(*root.findChild("b"));
  EXPECT_EQ(root.findChild(b), added);
  root.gotoAndStop(4);
  root.removeChild(*added);
  EXPECT_EQ(root.findChild(b), nullptr);
  EXPECT_THROW(root.child(b), rt::Failure);
}

TEST(Timeline, ChildAsksForMissingChildLoudly) {
  TestStage t(kScene);
  t.stage->start("rootMc");
  EXPECT_THROW(t.at("root").child("nobody"), rt::Failure);
  t.stage->setStrict(false);
  rt::Clip& inert = t.at("root").child("nobody");
  inert.gotoAndStop(3);  // ignored, no crash
  EXPECT_EQ(inert.currentFrame(), 0);
}

}  // namespace
