/*
 * Checks translation from Chinese literals to English. The literal itself is the key, so Chinese
 * needs no entry and a missing English one shows the literal. Language and catalogue are global
 * state, which the fixture resets around its tests. Others cover the choice at start-up, layout
 * texts that follow the language, and the scans that find texts lacking English.
 */
#include "platform/Lang.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/LangCheck.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/World.h"
#include "platform/ui/LangText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "support/PrefsFixture.h"

namespace shoal {
namespace {

// The last pattern cannot be formatted: it asks for {1} when one argument is given, and its final
// brace is never closed.
constexpr const char* kCatalogue = R"({
  "_comment": "a note, not an entry",
  "金币不足": "Not enough coins",
  "抓住 {0} 普通鱼": "Catch {0} common fish",
  "坏的 {0}": "Broken {1} pattern {"
})";

class LangTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Lang::Reset();
        // A fatal failure in SetUp makes the test body be skipped, so no test runs without the
        // catalogue.
        ASSERT_TRUE(Lang::LoadCatalogueText(kCatalogue));
    }
    void TearDown() override {
        World::Reset();
        Lang::Reset();
        // The base fixture was set up first and so is torn down last.
        PrefsFixture::TearDown();
    }
};

TEST_F(LangTest, ChineseIsTheLiteralAndEnglishTheEntry) {
    EXPECT_EQ(Lang::Current(), "zh");
    EXPECT_EQ(Lang::Tr("金币不足"), "金币不足");
    EXPECT_EQ(Lang::Format("抓住 {0} 普通鱼", 300), "抓住 300 普通鱼");

    ASSERT_TRUE(Lang::SetLanguage("en"));
    EXPECT_EQ(Lang::Tr("金币不足"), "Not enough coins");
    // The pattern is looked up before the number is put in, so one entry serves every count.
    EXPECT_EQ(Lang::Format("抓住 {0} 普通鱼", 300), "Catch 300 common fish");
    EXPECT_FALSE(Lang::HasEntry("_comment"));
}

TEST_F(LangTest, AMissingEntryShowsTheChineseAndLogsOnce) {
    Lang::SetLanguage("en");
    test::CapturedLog log;
    EXPECT_EQ(Lang::Tr("没有翻译"), "没有翻译");
    EXPECT_EQ(Lang::Tr("没有翻译"), "没有翻译");
    EXPECT_EQ(Lang::Tr("x2"), "x2");  // nothing to translate, nothing to say
    EXPECT_EQ(log.LinesStartingWith("[lang] no English"), 1u);
    // The text is listed once although it was asked for twice, and "x2" is not listed.
    EXPECT_EQ(Lang::MissingAsked(), std::vector<std::string>{"没有翻译"});
}

// A text built before it was translated finds its pattern's entry.
TEST_F(LangTest, ABuiltTextIsTranslatedByItsPattern) {
    Lang::SetLanguage("en");
    test::CapturedLog log;
    // The number is taken as the place of {0}: 450 leads to the entry's pattern and is then put
    // into the English one.
    EXPECT_EQ(Lang::Tr("抓住 450 普通鱼"), "Catch 450 common fish");
    EXPECT_EQ(Lang::Tr("抓住 7 普通鱼"), "Catch 7 common fish");
    EXPECT_EQ(Lang::Tr("抓住 1 2 普通鱼"), "抓住 1 2 普通鱼") << "two numbers: another pattern";
    // The two texts that matched log nothing, so this one line comes from the text with two
    // numbers.
    EXPECT_EQ(log.LinesStartingWith("[lang] no English"), 1u);
}

TEST_F(LangTest, ABrokenTranslationFallsBackToTheLiteralsPattern) {
    Lang::SetLanguage("en");
    EXPECT_EQ(Lang::Format("坏的 {0}", 7), "坏的 7");
}

TEST_F(LangTest, AnUnknownLanguageChangesNothing) {
    Lang::SetLanguage("en");
    const int generation = Lang::Generation();
    EXPECT_FALSE(Lang::SetLanguage("fr"));
    EXPECT_EQ(Lang::Current(), "en");
    // An unchanged generation shows that the refused call did not count as a change of language.
    EXPECT_EQ(Lang::Generation(), generation);
}

TEST(LangLocale, LocaleNamesMapToTheTwoLanguages) {
    struct Case {
        const char* locale;
        std::string_view code;
    };
    // The region does not matter, so zh_TW reads like zh_CN. Other named languages get English,
    // while C, POSIX and an empty name, which tell no language, get Chinese.
    for (const Case& c :
         {Case{"zh_CN.UTF-8", "zh"}, Case{"zh_TW", "zh"}, Case{"en_US.UTF-8", "en"}, Case{"de_DE", "en"},
          Case{"C", "zh"}, Case{"C.UTF-8", "zh"}, Case{"POSIX", "zh"}, Case{"", "zh"}}) {
        EXPECT_EQ(Lang::FromLocale(c.locale), c.code) << c.locale;
    }
}

// Start-up: the command line, then the stored choice, then the system locale.
TEST_F(LangTest, StartUpChoosesCommandLineThenStoredThenLocale) {
    // LC_ALL overrides LANG and the other LC_ variables, so the machine's own locale cannot decide
    // the result.
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    Lang::Init("");
    EXPECT_EQ(Lang::Current(), "en");

    // The second argument stores the choice in PlayerPrefs.
    Lang::SetLanguage("zh", true);
    EXPECT_EQ(PlayerPrefs::GetString(Lang::kPrefKey), "zh");
    // Clears the choice in memory but not the stored one, so Init has to read it back.
    Lang::Reset();
    Lang::Init("");
    EXPECT_EQ(Lang::Current(), "zh") << "the stored choice beats the locale";

    Lang::Init("en");
    EXPECT_EQ(Lang::Current(), "en") << "the command line beats the stored choice";
    EXPECT_EQ(PlayerPrefs::GetString(Lang::kPrefKey), "zh") << "a command line is for one run";

    PlayerPrefs::SetString(Lang::kPrefKey, "klingon");
    // The language is still "en" from the command line, so ending up with "zh" shows that the
    // locale was consulted.
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    Lang::Init("");
    EXPECT_EQ(Lang::Current(), "zh") << "a broken stored value falls to the locale";
    unsetenv("LC_ALL");
}

TEST_F(LangTest, LayoutTextsFollowTheLanguageUnlessTheScreenSetsItsOwn) {
    const UiLayout layout = UiLayout::BuildFromText("t", R"({"kind": "canvas", "children": [
        {"kind": "text", "name": "Hint", "text": "金币不足"},
        {"kind": "text", "name": "Count", "text": "金币不足"},
        {"kind": "button", "name": "Go", "label": "金币不足"}]})");
    Text* hint = layout.Find<Text>("Hint");
    Text* count = layout.Find<Text>("Count");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(hint->text(), "金币不足");
    // Text set from code stops following the language, so "12" must survive the switch below.
    count->SetText("12");

    Lang::SetLanguage("en");
    // No game loop runs here, so the test makes the passes after which the texts are expected to
    // have changed.
    World::Current().RunStarts();
    World::Current().RunLateUpdates();
    EXPECT_EQ(hint->text(), "Not enough coins");
    // The button's label is a Text on a child object named "Text".
    EXPECT_EQ(layout.FindObject("Go")->Find("Text")->GetComponent<Text>()->text(), "Not enough coins");
    EXPECT_EQ(count->text(), "12");

    Lang::SetLanguage("zh");
    World::Current().RunStarts();
    World::Current().RunLateUpdates();
    EXPECT_EQ(hint->text(), "金币不足");
}

TEST(LangSourceScan, FindsTranslatedLiteralsAndThoseThatBypassLang) {
    const std::string source = R"(
        // "注释里的" is not a text
        /* "块注释" neither */
        auto a = Lang::Tr("普通");
        auto b = Lang::Format(
            "抓住 {0} 普通鱼", n);
        Log::Message("日志 {}");
        auto c = fmt::format("等级 {}", n);
        char q = '"';
        auto d = "x2";
    )";
    const SourceLiterals found = ScanSourceText(source);
    ASSERT_EQ(found.translated.size(), 2u);
    EXPECT_EQ(found.translated[0].first, "普通");
    EXPECT_EQ(found.translated[0].second, 4);
    EXPECT_EQ(found.translated[1].first, "抓住 {0} 普通鱼");
    // The line reported is that of the literal, not of the Format call one line above it.
    EXPECT_EQ(found.translated[1].second, 6);
    // The log text and the plain "x2" are not reported, only the Chinese pattern given straight to
    // fmt.
    ASSERT_EQ(found.bypassing.size(), 1u);
    EXPECT_EQ(found.bypassing[0].first, "等级 {}");
}

TEST(LangCheckTest, ReportsEveryTextWithoutEnglish) {
    namespace fs = std::filesystem;
    // The process id keeps runs side by side apart, and remove_all clears what an earlier process
    // with the same id left.
    const fs::path root = fs::temp_directory_path() / fmt::format("shoal_langcheck_{}", ::getpid());
    fs::remove_all(root);
    fs::create_directories(root / "data/lang");
    fs::create_directories(root / "data/ui");
    fs::create_directories(root / "src/screens");
    auto write = [](const fs::path& file, std::string_view text) { std::ofstream(file) << text; };
    write(root / "data/lang/en.json", R"({"开始": "Start", "普通": "Common"})");
    write(root / "data/ui/menu.json", R"({"kind": "text", "text": "开始", "children": [{"text": "菜单"}]})");
    write(root / "data/missions.json", R"({"missions": [{"title": "抓住首领", "expr": "fish >= 1"}]})");
    write(root / "src/screens/A.cpp", "auto t = Lang::Tr(\"普通\");\nauto u = Lang::Tr(\"稀有\");\n");

    const LangCheckReport report = RunLangCheck(root / "data", root);
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(report.sourcesScanned);
    // Two texts come from the menu, one title from the missions and two literals from the source;
    // the expression is not counted.
    EXPECT_EQ(report.literals, 5);
    std::vector<std::string> missing;
    for (const auto& m : report.missing) missing.push_back(m.text + " @ " + m.where);
    // The entries are in order of path, not of text, and only source files carry a line number.
    EXPECT_EQ(missing, (std::vector<std::string>{"抓住首领 @ data/missions.json", "菜单 @ data/ui/menu.json",
                                                 "稀有 @ src/screens/A.cpp:2"}));
    fs::remove_all(root);
    // This test has no fixture to reset Lang for those that follow.
    Lang::Reset();
}

}  // namespace
}  // namespace shoal
