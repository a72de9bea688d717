/*
 * Ties scene data to the C++ classes and checks that the two fit. registerGameClasses fills the
 * registry with the names scene data uses; checkScenes then compares data and registry and returns
 * one text per mismatch, changing neither. The registry must be filled first, or each class not
 * marked plain would be reported. placedClassNames helps by turning templated child class names
 * into the concrete ones to look up.
 */
#include "app/game.h"

#include "album/birdAlbumEntryMc.h"
#include "album/birdAlbumMc.h"
#include "album/birdAlbumTopMc.h"
#include "album/birdPageBackMc.h"
#include "album/birdStoryListMc.h"
#include "album/catAlbumEntryMc.h"
#include "album/catAlbumMc.h"
#include "album/catAlbumNavMc.h"
#include "album/catProfileMc.h"
#include "album/storyAlbumMc.h"
#include "album/storyAlbumTopMc.h"
#include "album/storyCloseMc.h"
#include "album/storyListMc.h"
#include "album/storyPageNavMc.h"
#include "album/storyPagerMc.h"
#include "album/storyViewerMc.h"
#include "app/appRootMc.h"
#include "app/musicControllerMc.h"
#include "app/newGameMc.h"
#include "app/saveNoticeMc.h"
#include "app/saveWarningMc.h"
#include "app/screens.h"
#include "app/setupScreenMc.h"
#include "app/titleMc.h"
#include "app/tutorialScreenMc.h"
#include "app/weekSetMc.h"
#include "app/welcomeBackMc.h"
#include "birds/basicStandEntryMc.h"
#include "birds/birdFeederMc.h"
#include "birds/birdStoryPopupMc.h"
#include "birds/birdVisitMc.h"
#include "birds/feederShopMc.h"
#include "birds/gardenStoryMc.h"
#include "birds/seedEntryMc.h"
#include "birds/seedViewMc.h"
#include "birds/standEntryMc.h"
#include "birds/standViewMc.h"
#include "family/familyMemberMc.h"
#include "family/homeHoursMc.h"
#include "family/loveGaugeMc.h"
#include "family/loveMarkMc.h"
#include "family/loveMeterMc.h"
#include "family/loveNoticeMc.h"
#include "family/loveUpWinMc.h"
#include "family/memberCatMc.h"
#include "scene/familyRooms.h"
#include "scene/gameMenuMc.h"
#include "scene/gameSceneMc.h"
#include "scene/gardenRoomMc.h"
#include "scene/randomPoseMc.h"
#include "scene/videoOfferMc.h"
#include "spots/playSpotMc.h"
#include "spots/timedSpotMc.h"
#include "stray/capsuleMc.h"
#include "stray/capsuleWinMc.h"
#include "stray/snackBoardMc.h"
#include "stray/snackEntryMc.h"
#include "stray/snackListMc.h"
#include "stray/snackReplaceMc.h"
#include "stray/strayCatReactionMc.h"
#include "stray/strayCatSlotMc.h"
#include "widgets/buttonLooks.h"
#include "widgets/effectMc.h"
#include "widgets/payPopMc.h"
#include "widgets/storeLinkMc.h"

namespace wh {

// The string given to add is what checkScenes compares with a scene class's codeName(), so it must
// match the data's spelling exactly. A new clip class needs its line here, or its scene class is
// reported unless marked plain.
void registerGameClasses(rt::ClassRegistry& r) {
  // The app frame: start-up, title, new game, clock, music, settings, tutorial.
  r.add<appRootMc>("appRootMc");
  r.add<titleMc>("titleMc");
  r.add<newGameMc>("newGameMc");
  r.add<weekSetMc>("weekSetMc");
  r.add<musicControllerMc>("musicControllerMc");
  r.add<welcomeBackMc>("welcomeBackMc");
  r.add<saveWarningMc>("saveWarningMc");
  r.add<saveNoticeMc>("saveNoticeMc");
  r.add<setupScreenMc>("setupScreenMc");
  r.add<tutorialScreenMc>("tutorialScreenMc");
  // The main scene, its menu and the rooms.
  r.add<gameSceneMc>("gameSceneMc");
  r.add<gameMenuMc>("gameMenuMc");
  r.add<gardenRoomMc>("gardenRoomMc");
  r.add<musumeRoomMc>("musumeRoomMc");
  r.add<papaRoomMc>("papaRoomMc");
  r.add<mamaRoomMc>("mamaRoomMc");
  r.add<randomPoseMc>("randomPoseMc");
  r.add<videoOfferMc>("videoOfferMc");
  // Spots and family.
  r.add<playSpotMc>("playSpotMc");
  r.add<timedSpotMc>("timedSpotMc");
  r.add<familyMemberMc>("familyMemberMc");
  r.add<memberCatMc>("memberCatMc");
  r.add<loveGaugeMc>("loveGaugeMc");
  r.add<loveMarkMc>("loveMarkMc");
  r.add<loveMeterMc>("loveMeterMc");
  r.add<homeHoursMc>("homeHoursMc");
  r.add<homeBarMc>("homeBarMc");
  r.add<loveNoticeMc>("loveNoticeMc");
  r.add<loveUpWinMc>("loveUpWinMc");
  // Snacks, the capsule machine and the stray cats.
  r.add<snackListMc>("snackListMc");
  r.add<snackEntryMc>("snackEntryMc");
  r.add<snackBoardMc>("snackBoardMc");
  r.add<snackReplaceMc>("snackReplaceMc");
  r.add<strayCatSlotMc>("strayCatSlotMc");
  r.add<strayCatReactionMc>("strayCatReactionMc");
  r.add<capsuleWinMc>("capsuleWinMc");
  r.add<capsuleMc>("capsuleMc");
  // Birds.
  r.add<birdFeederMc>("birdFeederMc");
  r.add<birdVisitMc>("birdVisitMc");
  r.add<gardenStoryMc>("gardenStoryMc");
  r.add<birdStoryPopupMc>("birdStoryPopupMc");
  r.add<feederShopMc>("feederShopMc");
  r.add<standEntryMc>("standEntryMc");
  r.add<basicStandEntryMc>("basicStandEntryMc");
  r.add<seedEntryMc>("seedEntryMc");
  r.add<standViewMc>("standViewMc");
  r.add<seedViewMc>("seedViewMc");
  // Albums.
  r.add<catAlbumMc>("catAlbumMc");
  r.add<catAlbumNavMc>("catAlbumNavMc");
  r.add<catAlbumEntryMc>("catAlbumEntryMc");
  r.add<catProfileMc>("catProfileMc");
  r.add<storyAlbumMc>("storyAlbumMc");
  r.add<storyAlbumTopMc>("storyAlbumTopMc");
  r.add<storyPagerMc>("storyPagerMc");
  r.add<storyPageNavMc>("storyPageNavMc");
  r.add<storyListMc>("storyListMc");
  r.add<storyViewerMc>("storyViewerMc");
  r.add<storyCloseMc>("storyCloseMc");
  r.add<birdAlbumMc>("birdAlbumMc");
  r.add<birdAlbumTopMc>("birdAlbumTopMc");
  r.add<birdAlbumEntryMc>("birdAlbumEntryMc");
  r.add<birdStoryListMc>("birdStoryListMc");
  r.add<birdPageBackMc>("birdPageBackMc");
  // Shared widgets.
  r.add<clickButtonMc>("clickButtonMc");
  r.add<quietButtonMc>("quietButtonMc");
  r.add<markButtonMc>("markButtonMc");
  r.add<holdButtonMc>("holdButtonMc");
  r.add<toggleButtonMc>("toggleButtonMc");
  r.add<effectMc>("effectMc");
  r.add<payPopMc>("payPopMc");
  r.add<storeLinkMc>("storeLinkMc");
  // The opening only holds the new-game step.
  r.add<StillClip>("openingMc");
}

namespace {

// Every class name a layer can place: templates filled in for each place the holding class
// is itself placed ({name}) and each place that one's holder is placed ({parent}).
std::vector<std::string> placedClassNames(const rt::SceneData& data, const rt::ClassData& holder,
                                          const rt::Layer& layer) {
  // With a layer class "{parent}_{name}", a holder placed as "a" inside a class that is itself
  // placed as "x" and "y" gives "x_a" and "y_a". A name without a brace is returned as it is.
  const std::string& cls = layer.className;
  if (cls.find('{') == std::string::npos) return {cls};
  // Scans the layers of all classes for clips of the given class. The ClassData pointers are
  // borrowed from data, so they hold only while data does.
  auto placementsOf = [&](const std::string& className) {
    std::vector<std::pair<std::string, const rt::ClassData*>> out;  // (instance, placed in)
    for (const auto& [name, cd] : data.classes())
      for (const rt::Layer& l : cd->layers)
        if (l.kind == rt::Layer::Kind::Clip && l.className == className)
          out.emplace_back(l.name, cd.get());
    return out;
  };
  auto fill = [](std::string s, const std::string& key, const std::string& value) {
    // Replaces every occurrence, searching from the front again each time, so the value put in
    // must not contain the key.
    for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    return s;
  };
  std::vector<std::string> names;
  // A holder that no layer places gives no names, and checkScenes then has nothing to look up for
  // that layer.
  for (const auto& [instance, within] : placementsOf(holder.name)) {
    std::string named = fill(cls, "{name}", instance);
    // Without {parent} the holder's own instance name settles the class, so there is one name per
    // placement and no need to look a level higher.
    if (named.find("{parent}") == std::string::npos) {
      names.push_back(named);
      continue;
    }
    // Goes one level up: within is the class that holds this placement, and each place where it
    // stands gives one more name.
    for (const auto& [parentInstance, unused] : placementsOf(within->name))
      names.push_back(fill(named, "{parent}", parentInstance));
  }
  return names;
}

}  // namespace

// Collects all mismatches instead of stopping at the first, so one run shows everything to mend.
// An empty result means that none of these checks found a fault.
std::vector<std::string> checkScenes(const rt::SceneData& data, const rt::ClassRegistry& registry) {
  std::vector<std::string> faults;
  for (const auto& [name, cls] : data.classes()) {
    // The lookup goes by codeName(), not by the scene class's own name. Plain classes are pictures
    // that need no code, so they are passed over.
    if (!cls->plain && !registry.has(cls->codeName()))
      faults.push_back("class " + name + ": no code registers " + cls->codeName() +
                       " (mark a picture \"plain\")");
    for (const rt::Layer& l : cls->layers) {
      // Only a text layer with a reference is looked up; an empty one points to no shared text.
      if (l.kind == rt::Layer::Kind::Text && !l.ref.empty() && !data.text(l.ref))
        faults.push_back("class " + name + ": text " + l.name + " refers to text \"" + l.ref +
                         "\", which assets/text does not hold");
      if (l.kind != rt::Layer::Kind::Clip) continue;
      // A templated layer can stand for several classes, and each must exist in the data, so one
      // layer may add several faults.
      for (const std::string& placed : placedClassNames(data, *cls, l))
        if (!data.find(placed))
          faults.push_back("class " + name + ": child " + l.name + " has class " + placed +
                           ", which no scene data defines");
    }
  }
  for (const rt::Needs& needs : registry.needs())
    for (const rt::LabelNeed& n : needs.labels) {
      const rt::ClassData* cd = data.find(n.className);
      // A class the data does not hold is passed over here, as in the child check below; only a
      // class that is present can lack a label.
      if (cd && !cd->labelFrame(n.label))
        faults.push_back(std::string("class ") + n.className + ": needs label \"" + n.label + "\"");
    }
  for (const rt::Needs& needs : registry.needs())
    for (const rt::ChildNeed& n : needs.children) {
      const rt::ClassData* cd = data.find(n.className);
      if (!cd) continue;
      // A need names its frame by label or by number, and the label is tried first. For
      // catAlbumEntryMc's "2", with no label of that name, the digits give frame 2. Text that is
      // neither leaves frame at 0, which the test below reports.
      std::string fr = n.frame;
      int frame = 0;
      if (auto f = cd->labelFrame(fr))
        frame = *f;
      else if (!fr.empty() && fr.find_first_not_of("0123456789") == std::string::npos)
        frame = std::stoi(fr);
      const rt::Layer* l = cd->childLayer(n.child);
      // The order matters: a missing layer is caught before onFrame is called on it. A child that
      // exists but stands only on other frames is a fault too, since code asking for it on this
      // frame would not find it.
      if (!frame || !l || !l->onFrame(frame))
        faults.push_back(std::string(n.className) + "." + n.child + ": code asks for it on frame " +
                         fr + ", the data does not place it there");
    }
  return faults;
}

}  // namespace wh
