// Points per kill by level band, and the sound controller's use of the settings.
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/GameController.h"
#include "core/ScoreManager.h"
#include "core/SoundController.h"
#include "support/GameFixture.h"

using namespace dm;

using ScoreTest = GameFixture;

namespace {
// Plays one level's worth of kills and returns the coins. Kinds 0, 1 and 2 are soldiers, tanks and
// helicopters. The result covers this call's kills alone, even though the same manager is reused
// between calls.
int coinsFor(ScoreManager* sm, int level, int soldiers, int tanks, int helis) {
    // The level must be chosen first, because SetScoresAccordingToLevel picks the points per kill
    // from it.
    GameController::Instance()->SelectedLevel = level;
    sm->SetScoresAccordingToLevel();
    for (int i = 0; i < soldiers; ++i) sm->SetScores(0);
    for (int i = 0; i < tanks; ++i) sm->SetScores(1);
    for (int i = 0; i < helis; ++i) sm->SetScores(2);
    sm->SetScores(7);  // an unknown kind adds nothing
    sm->calculateScores();
    return sm->getTotalCoinsEarned();
}
}  // namespace

TEST_F(ScoreTest, CoinsByLevelBand) {
    auto* sm = eng::GameObject::Create("s")->AddComponent<ScoreManager>();
    // Level 13 matches no band, so a fresh manager still pays its initial 50, 150 and 150.
    EXPECT_EQ(coinsFor(sm, 13, 1, 1, 1), 50 + 150 + 150) << "constructor values before any band";
    EXPECT_EQ(coinsFor(sm, 3, 10, 2, 1), 295);
    EXPECT_EQ(coinsFor(sm, 7, 10, 2, 1), 425);
    EXPECT_EQ(coinsFor(sm, 11, 1, 1, 1), 30 + 50 + 55);
    // The order of the calls matters: level 14 sets no points itself and keeps those of level 11
    // from the line before. On a fresh manager the same kills would give 350 instead of 135.
    EXPECT_EQ(coinsFor(sm, 14, 1, 1, 1), 30 + 50 + 55) << "levels 13 to 15 keep the last band";
    EXPECT_EQ(sm->getTotalScore(), 135);
    EXPECT_EQ(GameController::Instance()->scoreManager.get(), sm);
}

TEST_F(ScoreTest, ASecondScoreManagerRemovesItself) {
    auto* a = eng::GameObject::Create("a")->AddComponent<ScoreManager>();
    // A Ref, since this object is expected to be gone after the frame.
    eng::Ref<eng::GameObject> b(eng::GameObject::Create("b"));
    b->AddComponent<ScoreManager>();
    frames(1);
    EXPECT_FALSE(b);
    EXPECT_EQ(GameController::Instance()->scoreManager.get(), a);
}

using SoundTest = GameFixture;

TEST_F(SoundTest, EffectsFollowTheSoundSettingAndMusicTheMusicSetting) {
    createPersistentObjects();
    SoundController* sc = GameController::Instance()->soundController.get();
    ASSERT_NE(sc, nullptr);
    // Reading the list also empties it, so this discards the sounds of the setup and each later
    // check sees only what was played since the previous read.
    clipsPlayed();
    sc->PlayMainMenuMusic();
    sc->PlayButtonClick();
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"menu_music", "button_click"}));
    EXPECT_TRUE(sc->audio->isPlaying()) << "the click plays over the music";

    // A stored 1 turns the sound off, so none of the four effects below may reach the list.
    Constants::setSound(1);
    sc->PlayButtonClick();
    sc->PlayGameOver();
    sc->PlayStoreProduct();
    sc->PlaySliencerSound();
    EXPECT_TRUE(clipsPlayed().empty());
    EXPECT_TRUE(sc->audio->isPlaying()) << "music goes on with sound off";

    Constants::setMusic(1);
    // The running music is stopped first, so that isPlaying afterwards tells whether one of the
    // two refused requests started it again.
    sc->StopMusic();
    sc->PlayMainMenuMusic();
    sc->PlayInGameMusic();
    EXPECT_TRUE(clipsPlayed().empty());
    EXPECT_FALSE(sc->audio->isPlaying());
    sc->StopIntroMusic();
    EXPECT_EQ(sc->audio->clip, sc->mainMenuBg) << "the clip changes even with music off";
    EXPECT_TRUE(clipsPlayed().empty());
    Constants::setMusic(0);
    // Music is on again and the request is heard at once; the refused ones from before are not
    // caught up.
    sc->PlayMainMenuMusic();
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"menu_music"}));
}

TEST_F(SoundTest, ASecondSoundControllerRemovesItselfAndTheFirstPlaysOn) {
    createPersistentObjects();
    SoundController* first = GameController::Instance()->soundController.get();
    // Music is started before the second controller exists, so the last check can show that its
    // removal did not interrupt the first.
    first->PlayMainMenuMusic();
    eng::Ref<eng::GameObject> second(eng::GameObject::Create("SoundController2"));
    second->AddComponent<eng::AudioSource>();
    second->AddComponent<SoundController>();
    frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameController::Instance()->soundController.get(), first);
    EXPECT_TRUE(first->audio->isPlaying());
}

TEST_F(SoundTest, VoicesAndTheSceneMusicPlayer) {
    auto* go = eng::GameObject::Create("voices");
    auto* src = go->AddComponent<eng::AudioSource>();
    auto* sh = go->AddComponent<Soundhandler>();
    sh->audioSourceForVoices = src;
    sh->maleVoices = {eng::ClipLibrary::get("voice_male_1"), eng::ClipLibrary::get("voice_male_2")};
    sh->femaleVoices = {eng::ClipLibrary::get("voice_female_1")};
    // Nothing here assigns the handler to the game controller; adding the component is enough to
    // register it.
    EXPECT_EQ(GameController::Instance()->soundHandler.get(), sh);
    clipsPlayed();
    sh->PlayFemaleVoices();
    sh->PlayMaleVoices();
    // Kept in a variable because a second read would come back empty.
    auto played = clipsPlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "voice_female_1");
    // rfind with position 0 tests for a prefix. Either of the two male clips may be chosen, so the
    // number is left open, while the single female clip is known exactly.
    EXPECT_EQ(played[1].rfind("voice_male_", 0), 0u);
    Constants::setSound(1);
    sh->PlayMaleVoices();
    EXPECT_TRUE(clipsPlayed().empty());

    // The scene music player ignores the music setting.
    Constants::setMusic(1);
    auto* m = eng::GameObject::Create("music");
    // The source has its clip before the first frame, in which the player starts it;
    // change_music(2) then switches to clip2.
    m->AddComponent<eng::AudioSource>()->clip = eng::ClipLibrary::get("level_music_1");
    auto* im = m->AddComponent<ingame_music>();
    im->clip1 = eng::ClipLibrary::get("level_music_1");
    im->clip2 = eng::ClipLibrary::get("level_music_2");
    frames(1);
    im->change_music(2);
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"level_music_1", "level_music_2"}));
}
