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
#include "family/loveGaugeMc.h"
#include "family/loveMarkMc.h"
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
#include "widgets/storeLinkMc.h"

namespace wh {
namespace {

// Children the code asks for, and the frame (number or label) it asks on. The scene check
// holds the data to this list, so a renamed or missing child fails at start, not in play.
struct ChildNeed {
  const char* className;
  const char* frame;
  const char* child;
};

constexpr ChildNeed kChildNeeds[] = {
    {"appRootMc", "init", "titleMc"},
    {"appRootMc", "op", "op"},
    {"appRootMc", "tyut", "tyut"},
    {"appRootMc", "game", "game"},
    {"appRootMc", "setup", "setup"},
    {"appRootMc", "album", "album"},
    {"appRootMc", "catAlbum", "catAlbum"},
    {"appRootMc", "toriAlbum", "toriAlbum"},
    {"appRootMc", "1", "bgmc"},
    {"appRootMc", "1", "welcomeBackMc"},
    {"appRootMc", "1", "saveWarningMc"},
    {"appRootMc", "1", "saveNoticeMc"},
    {"saveNoticeMc", "4", "line3"},
    {"welcomeBackMc", "5", "line4"},
    {"openingMc", "1", "newGameMc"},
    {"musicControllerMc", "1", "pointMc"},
    {"gameSceneMc", "1", "room1"},
    {"gameSceneMc", "1", "room2"},
    {"gameSceneMc", "1", "room3"},
    {"gameSceneMc", "1", "room4"},
    {"gameSceneMc", "1", "barMc"},
    {"gameSceneMc", "1", "progressBar"},
    {"gameSceneMc", "1", "moveBtn"},
    {"gameSceneMc", "1", "menuMc"},
    {"gameSceneMc", "1", "story2Mc"},
    {"gameSceneMc", "1", "story3Mc"},
    {"gameSceneMc", "1", "story4Mc"},
    {"gameSceneMc", "1", "ewinMc"},
    {"coinBarMc", "1", "coinTextField"},
    {"coinBarMc", "1", "weekSet"},
    {"weekSetMc", "2", "WeekMc"},
    {"gardenRoomMc", "1", "bg"},
    {"gardenRoomMc", "1", "tchMc"},
    {"gardenRoomMc", "1", "setMc"},
    {"gardenRoomMc", "1", "oyatuWin"},
    {"gardenRoomMc", "1", "nora1Mc"},
    {"gardenRoomMc", "1", "nora2Mc"},
    {"gardenRoomMc", "1", "nora3Mc"},
    {"gardenRoomMc", "1", "nora4Mc"},
    {"gardenRoomMc", "1", "bsetBtn"},
    {"gardenRoomMc", "1", "toriMc"},
    {"gardenRoomMc", "1", "storyMc"},
    {"musumeRoomMc", "1", "bg"},
    {"musumeRoomMc", "1", "cat1"},
    {"musumeRoomMc", "1", "cat2"},
    {"musumeRoomMc", "1", "cat3"},
    {"musumeRoomMc", "1", "musu"},
    {"musumeRoomMc", "1", "wtMc"},
    {"papaRoomMc", "1", "cat1"},
    {"papaRoomMc", "1", "cat2"},
    {"papaRoomMc", "1", "papa"},
    {"papaRoomMc", "1", "tk"},
    {"papaRoomMc", "1", "wtMc"},
    {"mamaRoomMc", "1", "cat1"},
    {"mamaRoomMc", "1", "cat2"},
    {"mamaRoomMc", "1", "cat3"},
    {"mamaRoomMc", "1", "gtMc"},
    {"mamaRoomMc", "1", "gtWin"},
    {"mamaRoomMc", "1", "mama"},
    {"mamaRoomMc", "1", "wtMc"},
    {"timedSpotMc", "1", "catMc"},
    {"timedSpotMc", "1", "itemMc"},
    {"timedSpotMc", "1", "pointMc"},
    {"playSpotMc", "1", "catMc"},
    {"playSpotMc", "1", "itemMc"},
    {"familyMemberMc", "1", "catMc"},
    {"strayCatSlotMc", "1", "catMc"},
    {"strayCatSlotMc", "1", "oyatuMc"},
    {"snackListMc", "open", "closeBtn"},
    {"snackBoardMc", "2", "put1Mc"},
    {"snackBoardMc", "2", "put2Mc"},
    {"snackBoardMc", "2", "put3Mc"},
    {"snackBoardMc", "2", "put4Mc"},
    {"snackBoardMc", "2", "backBtn"},
    {"snackBoardMc", "2", "kWin"},
    {"snackReplaceMc", "2", "yesBtn"},
    {"snackReplaceMc", "2", "noBtn"},
    {"familyMemberMc", "1", "loveMarkMc"},
    {"loveNoticeMc", "2", "loveUpWinMc"},
    {"loveUpWinMc", "30", "stMc"},
    {"loveUpWinMc", "30", "closeBtn"},
    {"birdFeederMc", "1", "daiMc"},
    {"birdFeederMc", "1", "esaMc"},
    {"birdVisitMc", "2", "tori1Mc"},
    {"birdVisitMc", "7", "tori6Mc"},
    {"birdStoryPopupMc", "30", "stMc"},
    {"birdStoryPopupMc", "30", "closeBtn"},
    {"feederShopMc", "main", "daiBtn"},
    {"feederShopMc", "main", "esaBtn"},
    {"feederShopMc", "main", "closeBtn"},
    {"feederShopMc", "esak", "yesBtn"},
    {"feederShopMc", "esak", "noBtn"},
    {"feederShopMc", "dai", "buyWin"},
    {"feederShopMc", "dai", "close2Btn"},
    {"feederShopMc", "dai", "stand1Mc"},
    {"feederShopMc", "dai", "stand6Mc"},
    {"feederShopMc", "esa", "seed2Mc"},
    {"feederShopMc", "esa", "seed4Mc"},
    {"feederShopMc", "esa", "close3Btn"},
    {"buyConfirmMc", "2", "daiMc"},
    {"buyConfirmMc", "2", "yesBtn"},
    {"buyConfirmMc", "2", "noBtn"},
    {"standEntryMc", "1", "g1btn"},
    {"standEntryMc", "3", "g2btn"},
    {"basicStandEntryMc", "1", "g2btn"},
    {"seedEntryMc", "1", "g1btn"},
    {"standViewMc", "1", "daiMc"},
    {"seedViewMc", "1", "esaMc"},
    {"setupScreenMc", "1", "backBtn"},
    {"setupScreenMc", "1", "myuBtn"},
    {"setupScreenMc", "1", "tyutBtn"},
    {"tutorialScreenMc", "1", "tsMC"},
    {"tutorialScreenMc", "1", "ss"},
    {"tutorialScreenMc", "1", "rightBtn"},
    {"tutorialScreenMc", "1", "leftBtn"},
    {"tutorialScreenMc", "1", "backBtn"},
    {"catAlbumMc", "1", "room1"},
    {"catAlbumMc", "1", "room4"},
    {"catAlbumMc", "1", "plof1Mc"},
    {"catAlbumMc", "1", "plof4Mc"},
    {"catAlbumMc", "1", "ss"},
    {"catAlbumNavMc", "1", "leftBtn"},
    {"catAlbumNavMc", "1", "rightBtn"},
    {"catAlbumNavMc", "1", "backBtn"},
    {"catAlbumEntryMc", "2", "st1Btn"},
    {"catAlbumEntryMc", "2", "newMc"},
    {"catProfileMc", "2", "kaiText"},
    {"storyAlbumMc", "top", "storyAlbumTopMc"},
    {"storyAlbumTopMc", "1", "em1"},
    {"storyAlbumTopMc", "1", "em2"},
    {"storyAlbumTopMc", "1", "em3"},
    {"storyAlbumTopMc", "1", "backBtn"},
    {"loveGaugeMc", "1", "hpText"},
    {"loveGaugeMc", "1", "shinText"},
    {"storyPagerMc", "1", "room1"},
    {"storyPagerMc", "1", "room2"},
    {"storyPagerMc", "1", "ss"},
    {"storyPageNavMc", "1", "rightBtn"},
    {"storyPageNavMc", "1", "leftBtn"},
    {"storyPageNavMc", "1", "backBtn"},
    {"storyCloseMc", "1", "closeBtn"},
    {"birdAlbumMc", "top", "birdAlbumTopMc"},
    {"birdAlbumMc", "tori1", "birdStoryListMc"},
    {"birdAlbumMc", "tori1", "birdPageBackMc"},
    {"birdAlbumMc", "tori1", "storyMc"},
    {"birdAlbumTopMc", "1", "backBtn"},
    {"birdAlbumEntryMc", "2", "st1Btn"},
    {"birdAlbumEntryMc", "2", "newMc"},
    {"birdStoryListMc", "1", "st1Btn"},
    {"birdStoryListMc", "1", "st5Btn"},
    {"birdPageBackMc", "1", "backBtn"},
    {"gameMenuMc", "1", "menuBtn"},
    {"gameMenuMc", "2", "albumBtn"},
    {"gameMenuMc", "2", "catAlbumBtn"},
    {"gameMenuMc", "2", "setupBtn"},
    {"gameMenuMc", "2", "toriBtn"},
    {"gameMenuMc", "2", "otakaraBtn"},
    {"gameMenuMc", "2", "backBtn"},
    {"videoOfferMc", "2", "yesBtn"},
    {"videoOfferMc", "2", "noBtn"},
    {"capsuleWinMc", "open", "g1btn"},
    {"capsuleWinMc", "open", "closeBtn"},
    {"capsuleWinMc", "open", "gatya"},
    {"capsuleWinMc", "h1", "close2Btn"},
    {"capsuleMc", "25", "tamaMc"},
    {"capsuleMc", "25", "fuda"},
    {"capsuleMc", "52", "oyatuMc"},
    {"capsuleMc", "52", "oyatuRmc"},
    {"capsuleMc", "52", "nameTxt"},
};

// Labels the code moves to, by class.
struct LabelNeed {
  const char* className;
  const char* label;
};

constexpr LabelNeed kLabelNeeds[] = {
    {"appRootMc", "init"},     {"appRootMc", "op"},        {"appRootMc", "tyut"},
    {"appRootMc", "game"},     {"appRootMc", "setup"},     {"appRootMc", "album"},
    {"appRootMc", "catAlbum"}, {"appRootMc", "toriAlbum"}, {"titleMc", "upd"},
    {"titleMc", "upd2"},       {"capsuleWinMc", "open"},   {"capsuleWinMc", "h1"},
    {"snackListMc", "open"},   {"feederShopMc", "main"},   {"storyAlbumMc", "top"},
    {"storyAlbumMc", "mama"},  {"storyAlbumMc", "papa"},   {"storyAlbumMc", "musume"},
    {"birdAlbumMc", "top"},    {"birdAlbumMc", "tori1"},   {"birdAlbumMc", "tori6"},
    {"feederShopMc", "esak"},  {"feederShopMc", "dai"},    {"feederShopMc", "esa"},
};

}  // namespace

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
  r.add<storeLinkMc>("storeLinkMc");
  // The opening only holds the new-game step.
  r.add<StillClip>("openingMc");
}

namespace {

// Every class name a layer can place: templates filled in for each place the holding class
// is itself placed ({name}) and each place that one's holder is placed ({parent}).
std::vector<std::string> placedClassNames(const rt::SceneData& data, const rt::ClassData& holder,
                                          const rt::Layer& layer) {
  const std::string& cls = layer.className;
  if (cls.find('{') == std::string::npos) return {cls};
  auto placementsOf = [&](const std::string& className) {
    std::vector<std::pair<std::string, const rt::ClassData*>> out;  // (instance, placed in)
    for (const auto& [name, cd] : data.classes())
      for (const rt::Layer& l : cd->layers)
        if (l.kind == rt::Layer::Kind::Clip && l.className == className)
          out.emplace_back(l.name, cd.get());
    return out;
  };
  auto fill = [](std::string s, const std::string& key, const std::string& value) {
    for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    return s;
  };
  std::vector<std::string> names;
  for (const auto& [instance, within] : placementsOf(holder.name)) {
    std::string named = fill(cls, "{name}", instance);
    if (named.find("{parent}") == std::string::npos) {
      names.push_back(named);
      continue;
    }
    for (const auto& [parentInstance, unused] : placementsOf(within->name))
      names.push_back(fill(named, "{parent}", parentInstance));
  }
  return names;
}

}  // namespace

std::vector<std::string> checkScenes(const rt::SceneData& data, const rt::ClassRegistry& registry) {
  std::vector<std::string> faults;
  for (const auto& [name, cls] : data.classes()) {
    if (!cls->plain && !registry.has(cls->codeName()))
      faults.push_back("class " + name + ": no code registers " + cls->codeName() +
                       " (mark a picture \"plain\")");
    for (const rt::Layer& l : cls->layers) {
      if (l.kind == rt::Layer::Kind::Text && !l.ref.empty() && !data.text(l.ref))
        faults.push_back("class " + name + ": text " + l.name + " refers to text \"" + l.ref +
                         "\", which assets/text does not hold");
      if (l.kind != rt::Layer::Kind::Clip) continue;
      for (const std::string& placed : placedClassNames(data, *cls, l))
        if (!data.find(placed))
          faults.push_back("class " + name + ": child " + l.name + " has class " + placed +
                           ", which no scene data defines");
    }
  }
  for (const LabelNeed& n : kLabelNeeds) {
    const rt::ClassData* cd = data.find(n.className);
    if (cd && !cd->labelFrame(n.label))
      faults.push_back(std::string("class ") + n.className + ": needs label \"" + n.label + "\"");
  }
  for (const ChildNeed& n : kChildNeeds) {
    const rt::ClassData* cd = data.find(n.className);
    if (!cd) continue;
    std::string fr = n.frame;
    int frame = 0;
    if (auto f = cd->labelFrame(fr))
      frame = *f;
    else if (!fr.empty() && fr.find_first_not_of("0123456789") == std::string::npos)
      frame = std::stoi(fr);
    const rt::Layer* l = cd->childLayer(n.child);
    if (!frame || !l || !l->onFrame(frame))
      faults.push_back(std::string(n.className) + "." + n.child + ": code asks for it on frame " +
                       fr + ", the data does not place it there");
  }
  return faults;
}

}  // namespace wh
