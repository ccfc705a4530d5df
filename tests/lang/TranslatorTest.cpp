// The translation library loaded by name: the suite's own through OpenCC, and
// fixtures that show which entries the translator requires.
#include "lang/TranslatorU.h"

#include "support/TestSupport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace zb {
namespace {

bool IsLoaded(const std::string& file) {
    void* h = dlopen((test::BuildBinDir() / file).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// Characters, not words: Taiwan's vocabulary (数据 shown as 資料, 預設 read
// back as 缺省) would change what a user typed or stored on its way across.
TEST(Translator, SuiteLibraryConvertsCharactersNotWords) {
    TTranslator t;
    ASSERT_NE(t.Handle(), nullptr);
    EXPECT_TRUE(t.HasGetBIG5Data() && t.HasGetGBData() && t.HasSaveOrder());
    struct Case {
        std::string simplified, traditional;
    };
    const Case cases[] = {
        {"资料", "資料"},
        {"数据", "數據"},
        {"执行", "執行"},
        {"运行", "運行"},
        {"讯息", "訊息"},
        {"消息", "消息"},
        {"存储", "存儲"},
        {"储存", "儲存"},
        {"默认", "默認"},
        {"预设", "預設"},
        {"参数", "參數"},
        {"文件", "文件"},
        {"档案", "檔案"},
        {"软件", "軟件"},
        {"打印机", "打印機"},
        {"后台处理", "後臺處理"},
        {"头发和发票", "頭髮和發票"},
        {"皇后", "皇后"},
        {"数据库 Caption 123", "數據庫 Caption 123"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.GBToBig5(c.simplified), c.traditional) << c.simplified;
        EXPECT_EQ(t.Big5ToGB(c.traditional), c.simplified) << c.traditional;
    }
}

// Everyday texts of the suite's users, one a line: a Simplified text shown in
// Traditional and converted back is the text that was stored, and the
// Traditional text survives the way back and forth as well.
TEST(Translator, EverydayTextsComeBackUnchanged) {
    std::ifstream in(test::SourceDir() / "tests/lang/fixtures/ErpTexts.txt");
    ASSERT_TRUE(in) << "the corpus of everyday texts is missing";
    TTranslator t;
    int texts = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.starts_with("#")) continue;
        ++texts;
        const std::string traditional = t.GBToBig5(line);
        EXPECT_EQ(t.Big5ToGB(traditional), line) << "shown as " << traditional;
        EXPECT_EQ(t.GBToBig5(t.Big5ToGB(traditional)), traditional) << line;
    }
    EXPECT_GE(texts, 300);
}

TEST(Translator, GrowsTheBufferForLongerResults) {
    // The fixture triples a text marked "grow:", more than the room the
    // translator first offers.
    TTranslator t("ZbLangTwoOnly.dll");
    const std::string text = "grow:" + std::string(1000, 'x');
    EXPECT_EQ(t.GBToBig5(text), "T:" + text + text + text);
}

TEST(Translator, BytesThatAreNotUtf8PassThrough) {
    TTranslator t;
    const std::string text("\xff软件\0鼠标\xe8\xbd", 16);
    EXPECT_EQ(t.GBToBig5(text), std::string("\xff軟件\0鼠標\xe8\xbd", 16));
}

TEST(Translator, OptionalEntriesOfTheSuiteLibrary) {
    TTranslator t;
    auto* big5 = reinterpret_cast<ZbLoadDataProc>(GetProcAddress(t.Handle(), "GetBIG5Data"));
    auto* gb = reinterpret_cast<ZbLoadDataProc>(GetProcAddress(t.Handle(), "GetGBData"));
    auto* save = reinterpret_cast<ZbSaveOrderProc>(GetProcAddress(t.Handle(), "SaveOrder"));
    EXPECT_EQ(big5(), 1);
    EXPECT_EQ(gb(), 1);
    test::TempDir dir;
    const auto file = dir.Path() / "order.txt";
    ASSERT_EQ(save(file.c_str()), 1);
    EXPECT_EQ(test::ReadFile(file), "GBtoBIG5=s2tw.json\nBIG5toGB=tw2s.json\n");
    EXPECT_EQ(save((dir.Path() / "missing" / "order.txt").c_str()), 0);
    EXPECT_EQ(save(nullptr), 0);
}

TEST(Translator, LibraryWithOnlyTheTwoConversionsIsAccepted) {
    TTranslator t("ZbLangTwoOnly.dll");
    EXPECT_FALSE(t.HasGetBIG5Data() || t.HasGetGBData() || t.HasSaveOrder());
    EXPECT_EQ(t.GBToBig5("软件"), "T:软件");
    EXPECT_EQ(t.Big5ToGB("軟體"), "S:軟體");
    // An empty text still goes to the library.
    EXPECT_EQ(t.GBToBig5(""), "T:");
}

TEST(Translator, LibraryLackingBig5ToGBIsRefusedAndUnloaded) {
    try {
        TTranslator t("ZbLangNoBig5.dll");
        FAIL() << "accepted";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Get Library Procedure Address Error!");
    }
    EXPECT_FALSE(IsLoaded("ZbLangNoBig5.so"));
}

TEST(Translator, MissingLibraryNamesItself) {
    try {
        TTranslator t("ZbNoSuchLanguageLib.dll");
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Load Library ZbNoSuchLanguageLib.dll Error!");
    }
}

TEST(Translator, FreesTheLibraryWhenDestroyed) {
    {
        TTranslator t("ZbLangTwoOnly.dll");
        EXPECT_TRUE(IsLoaded("ZbLangTwoOnly.so"));
    }
    EXPECT_FALSE(IsLoaded("ZbLangTwoOnly.so"));
}

}  // namespace
}  // namespace zb
