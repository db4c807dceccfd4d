/*
 * Exercises the settings screen and the sliding options panel by pressing their controls and
 * reading back labels, icons, audio state and stored options. Both panels change the shared
 * GameOptions, so the tests check the option as well as its effect on screen or in the music.
 * Requests that concern the rest of the game, such as closing the screen or refreshing the post
 * effect, go to the recording main screen. Development aids stay without effect until they are
 * enabled.
 */
#include "screens/settings/UISettings.h"

#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/Lang.h"
#include "platform/SilentAudio.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/settings/DevAids.h"
#include "screens/settings/InfoPage.h"
#include "screens/settings/UIOptions.h"
#include "screens/shop/ShopFixture.h"
#include "services/GameMusic.h"

namespace shoal {
namespace {

// Starts each test from the same options, with sound, vibration and high quality on and music
// created on a silent audio backend.
class UISettingsTest : public test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The backend is installed before the music is created, so that its playing state can be
        // read from `audio`.
        Audio::Install(&audio);
        GameOptions::SetSound(true);
        GameOptions::SetVibrate(true);
        GameOptions::SetQualityHi(true);
        GameMusic::Create({"music_reef"});
    }
    void TearDown() override {
        // The language is global, so one chosen by a test would otherwise carry over into the
        // next.
        Lang::Reset();
        ShopFixture::TearDown();
    }
    UISettings& Open() {
        UISettings& settings = UISettings::Build(Canvas(), &main);
        settings.gameObject().SetActive(true);
        settings.Show();
        ui->Step(2);
        return settings;
    }
    // Gives the sprite shown at a path, or an empty string when nothing is there. An object that
    // is found must carry an Image, because the component is used without a check.
    std::string Sprite(const char* path) const {
        GameObject* object = ui->Find(path);
        return object != nullptr ? object->GetComponent<Image>()->spriteName() : "";
    }

    SilentAudio audio;
};

TEST_F(UISettingsTest, SoundTwiceRestoresTheIconAndTheMusic) {
    Open();
    ASSERT_EQ(audio.Music(), MusicState::Playing);
    // The icon is remembered and compared, so the test depends on the picture changing and coming
    // back, not on a sprite name.
    const std::string on = Sprite("UI/Options/SoundButton/Sound");

    ASSERT_TRUE(ui->Press("UI/Options/SoundButton"));
    EXPECT_FALSE(GameOptions::Sound());
    EXPECT_NE(Sprite("UI/Options/SoundButton/Sound"), on);
    // Muting pauses the music and does not stop it, so the second press can resume it.
    EXPECT_EQ(audio.Music(), MusicState::Paused);

    ASSERT_TRUE(ui->Press("UI/Options/SoundButton"));
    EXPECT_TRUE(GameOptions::Sound());
    EXPECT_EQ(Sprite("UI/Options/SoundButton/Sound"), on);
    EXPECT_EQ(audio.Music(), MusicState::Playing);
}

TEST_F(UISettingsTest, VibrationAndQualityToggleAndAreKept) {
    Open();
    EXPECT_EQ(ui->Text("UI/Options/QualityLabel"), "高画质");
    ASSERT_TRUE(ui->Press("UI/Options/QualityButton"));
    EXPECT_FALSE(GameOptions::QualityHi());
    EXPECT_EQ(ui->Text("UI/Options/QualityLabel"), "低画质");
    // A lower bound is used because the number of refreshes is not the point; the toggle has to
    // add to those made on opening.
    EXPECT_GE(main.postEffects, 2) << "the post effect follows the quality";
    ASSERT_TRUE(ui->Press("UI/Options/VibrateButton"));
    EXPECT_FALSE(GameOptions::Vibrate());
    ASSERT_TRUE(ui->Press("UI/Options/InvertButton"));
    EXPECT_TRUE(GameOptions::Invert());
    EXPECT_EQ(Sprite("UI/Options/InvertButton/Invert"), "toggle_on");
    // A restart reads them back.
    GameOptions::Init();
    EXPECT_FALSE(GameOptions::QualityHi());
    EXPECT_FALSE(GameOptions::Vibrate());
    EXPECT_TRUE(GameOptions::Sound());
}

TEST_F(UISettingsTest, TheLanguageSwitchTranslatesAndIsRemembered) {
    Open();
    ASSERT_TRUE(ui->Press("UI/Options/LangEn"));
    // The labels are read after a frame, which gives them time to take up the new language.
    ui->Step(1);
    EXPECT_EQ(Lang::Current(), "en");
    EXPECT_EQ(PlayerPrefs::GetString(Lang::kPrefKey), "en");
    EXPECT_EQ(ui->Text("UI/Options/Title"), "Settings");
    EXPECT_EQ(ui->Text("UI/Options/QualityLabel"), "High quality");
    EXPECT_EQ(ui->Text("UI/Options/Terms/Text"), "Terms of use");

    ASSERT_TRUE(ui->Press("UI/Options/LangZh"));
    ui->Step(1);
    EXPECT_EQ(ui->Text("UI/Options/Title"), "设置");
    EXPECT_EQ(PlayerPrefs::GetString(Lang::kPrefKey), "zh");
}

TEST_F(UISettingsTest, TermsAndPrivacyAreReadInTheGame) {
    UISettings& settings = Open();
    ASSERT_TRUE(ui->Press("UI/Options/Terms"));
    ui->Step(1);
    EXPECT_TRUE(settings.Page->IsOpen());
    EXPECT_EQ(ui->Text("UI/Options/InfoPage/Title"), "用户协议");
    EXPECT_NE(ui->Text("UI/Options/InfoPage/Body").find("Shoal"), std::string::npos);
    ui->PressBack();
    ui->Step(1);
    EXPECT_FALSE(settings.Page->IsOpen()) << "back closes the page first";
    EXPECT_TRUE(main.calls.empty());

    // The language changes while the page is closed, so its text must be chosen on opening and not
    // kept from the last visit.
    Lang::SetLanguage("en");
    ASSERT_TRUE(ui->Press("UI/Options/PrivacyPolicy"));
    EXPECT_EQ(ui->Text("UI/Options/InfoPage/Title"), "Privacy policy");
    // Searching backwards from position 0 can match only at the start, so this tests that the body
    // begins with the heading.
    EXPECT_EQ(ui->Text("UI/Options/InfoPage/Body").rfind("Privacy policy", 0), 0u);
    // With the page closed directly, the next back press reaches the settings themselves, which
    // then ask the main screen to close them.
    settings.Page->Hide();
    ui->PressBack();
    ui->Step(1);
    EXPECT_EQ(main.calls, std::vector<std::string>{"OnOptionsClose"});
}

TEST_F(UISettingsTest, TheDevelopmentAidsNeedDev) {
    UISettings& settings = Open();
    EXPECT_FALSE(ui->Visible("UI/Options/DevRow"));
    // Calling the method directly goes past the hidden row, so the switch has to be tested inside
    // the aid as well as in the display.
    settings.AddCoin(true);
    EXPECT_EQ(GameOptions::Coins(), 0) << "without --dev the aids do nothing";

    DevAids::SetEnabled(true);
    // Enabling the aids does not alter a screen already open; showing it again brings up the row.
    settings.Show();
    ui->Step(1);
    EXPECT_TRUE(ui->Visible("UI/Options/DevRow"));
    ASSERT_TRUE(ui->Press("UI/Options/DevRow/CoinUp"));
    ASSERT_TRUE(ui->Press("UI/Options/DevRow/CoinUp"));
    ASSERT_TRUE(ui->Press("UI/Options/DevRow/CoinDown"));
    // Two presses up and one down leave a single step of 1000 coins.
    EXPECT_EQ(GameOptions::Coins(), 1000);
    ASSERT_TRUE(ui->Press("UI/Options/DevRow/DayUp"));
    EXPECT_EQ(GameOptions::Mission(), 1);
    // From index 1 the first call gives 0 and the second must stay there, since an index below
    // zero names no mission.
    settings.AddMission(false);
    settings.AddMission(false);
    EXPECT_EQ(GameOptions::Mission(), 0);

    // The debug button wipes progress, so an opened skin and the 1000 coins give it something to
    // remove.
    GameOptions::FishSkinSetOpen("seal");
    ASSERT_TRUE(ui->Press("UI/Options/DevRow/Debug"));
    EXPECT_EQ(GameOptions::Coins(), 0);
    EXPECT_FALSE(GameOptions::FishSkinIsOpen("seal"));
}

TEST_F(UISettingsTest, TheOptionsPanelSlidesInAndOut) {
    UIOptions& options = UIOptions::Build(Canvas(), &main);
    ui->Step(2);
    EXPECT_FALSE(ui->Visible("UI/OptionsRoot/Options"));
    ASSERT_TRUE(ui->Press("UI/OptionsRoot/OptionsButton"));
    ui->StepUntilTweensDone();
    EXPECT_TRUE(options.isOpen());
    EXPECT_TRUE(ui->Visible("UI/OptionsRoot/Options"));
    // The position is compared after the tweens have ended, when the slide rests exactly on its
    // end point.
    EXPECT_EQ(options.options()->anchoredPosition, UIOptions::kOpenPosition);

    ASSERT_TRUE(ui->Press("UI/OptionsRoot/Options/InvertButton"));
    EXPECT_TRUE(GameOptions::Invert());
    ASSERT_TRUE(ui->Press("UI/OptionsRoot/Options/SoundButton"));
    EXPECT_FALSE(GameOptions::Sound());
    EXPECT_EQ(audio.Music(), MusicState::Paused);

    // The same button closes the panel, which is hidden after it has slid out.
    ASSERT_TRUE(ui->Press("UI/OptionsRoot/OptionsButton"));
    ui->StepUntilTweensDone();
    EXPECT_FALSE(options.isOpen());
    EXPECT_FALSE(ui->Visible("UI/OptionsRoot/Options"));
}

}  // namespace
}  // namespace shoal
