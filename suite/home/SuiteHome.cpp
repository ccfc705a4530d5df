#include "SuiteHome.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ReportCounter.h"
#include "SiteEdition.h"
#include "StorePublisher.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"
#include "platform/data/ZbADO.h"

namespace zb::suite {

namespace fs = std::filesystem;

const MessageText kMessageTexts[] = {
    {"E", "000005", "日期格式错误! %s%s"},
    {"E", "000006", "无法连接应用服务器!"},
    {"E", "000013", "作业提交失败! 原因: %s"},
    {"E", "000015", "找不到系统注册信息, 请重新安装客户端!"},
    {"E", "000016", "没有设置服务器名称!"},
    {"E", "000030", "无法取得选择条件: %s"},
    {"E", "000036", "作业程序与作业窗体不符!"},
    {"E", "000037", "此栏位必须输入!"},
    {"E", "000038", "登录参数不完整!"},
    {"E", "000040", "周期性作业的变动日期无法按首次运行日(%s)算出, 作业没有提交!"},
    {"E", "100082", "%s 的结束日期不可小于开始日期(%s)!"},
    {"E", "100219", "请在 %s 中至少选择一项!"},
    {"I", "100220", "已撷取 %s 笔海关资料"},
    {"I", "000003", "此作业没有选择条件!%s"},
    {"I", "000004", "作业已提交, 作业编号: %s"},
    {"I", "000009", "请检查执行日期"},
    {"I", "000010", "及执行时间!"},
    {"I", "000011", "打印日期"},
    {"R", "200235", "方案内容与当前作业不符, 无法开启!"},
    {"W", "000002", "%s 个数应为 %s, 实际为 %s!"},
    {"W", "000003", "%s 共 %s 项, 第 %s 项没有内容!"},
    {"W", "000014", "执行参数中的栏位名称不存在!"},
};
const int kMessageTextCount = static_cast<int>(std::size(kMessageTexts));

namespace {

// The suite's own tables; their column names are the ones the plug-in's
// statements use. The server's tables (jobs, plans, rights) come from
// EnsureServerTables.
constexpr const char* kTables[] = {
    "CREATE TABLE TMCMC (MC001 VARCHAR(20) NOT NULL, MC002 VARCHAR(20) NOT NULL, MC005 VARCHAR(20),"
    " PRIMARY KEY (MC001, MC002))",
    "CREATE TABLE TMCMD (MD001 VARCHAR(20) NOT NULL, MD002 VARCHAR(20) NOT NULL, MD003 VARCHAR(20) NOT NULL,"
    " MD004 VARCHAR(4), MD006 VARCHAR(80), MD007 TEXT, PRIMARY KEY (MD001, MD002, MD003))",
    "CREATE TABLE ADMTC (TC001 VARCHAR(14) NOT NULL PRIMARY KEY, TC002 VARCHAR(40), TC003 TEXT, TC004 VARCHAR(17),"
    " TC005 VARCHAR(1), TC006 VARCHAR(200), TC007 TEXT, TC008 TEXT, TC009 VARCHAR(4), COMPANY VARCHAR(40),"
    " CREATOR VARCHAR(40), CREATE_DATE VARCHAR(17), FLAG INTEGER)",
    "CREATE TABLE ADMTD (TD001 VARCHAR(14) NOT NULL PRIMARY KEY, TD002 VARCHAR(40), TD004 VARCHAR(17))",
    "CREATE TABLE ZEBINTMA (MA001 VARCHAR(40) NOT NULL PRIMARY KEY, MA002 VARCHAR(80), MA003 VARCHAR(200))",
    // Program master: code, name, kind, direct processing forbidden ("Y"), server class,
    // writes a run log ("Y"), English name, Traditional Chinese name.
    "CREATE TABLE ADMMB (MB001 VARCHAR(20) NOT NULL PRIMARY KEY, MB002 VARCHAR(80), MB003 VARCHAR(4),"
    " MB004 VARCHAR(1), MB005 VARCHAR(40), MB006 VARCHAR(1), MB007 VARCHAR(80), MB008 VARCHAR(80))",
    // Users: id, name, company, company database, mobile number, e-mail address.
    "CREATE TABLE ZEBMA (MA001 VARCHAR(40) NOT NULL PRIMARY KEY, MA002 VARCHAR(80), MA003 VARCHAR(40), MA004 "
    "VARCHAR(80),"
    " MA005 VARCHAR(40), MA006 VARCHAR(120))",
    // Customs handbooks: number, company, name, valid from, valid to, customs office.
    "CREATE TABLE CUSTA (TA001 VARCHAR(20) NOT NULL PRIMARY KEY, TA002 VARCHAR(40), TA003 VARCHAR(80),"
    " TA004 VARCHAR(8), TA005 VARCHAR(8), TA006 VARCHAR(40))",
    // Customs transactions: transaction number, company, handbook number, data
    // date (yyyymmdd), transaction kind (1 bonded import, 2 bonded export,
    // 3 approved scrapping, 4 domestic sale, 5 factory transfer in, 6 factory
    // transfer out), customs declaration number, goods number, goods name, unit,
    // quantity, amount, currency.
    "CREATE TABLE CUSTB (TB001 VARCHAR(20) NOT NULL PRIMARY KEY, TB002 VARCHAR(40) NOT NULL,"
    " TB003 VARCHAR(20) NOT NULL, TB004 VARCHAR(8) NOT NULL, TB005 VARCHAR(1) NOT NULL, TB006 VARCHAR(20),"
    " TB007 VARCHAR(20), TB008 VARCHAR(80), TB009 VARCHAR(8), TB010 DECIMAL(18,3), TB011 DECIMAL(18,2),"
    " TB012 VARCHAR(3))",
    // Customs transactions captured by a run of the capture job: the job's
    // identifier, then the transaction's columns TB001 to TB012 in their order.
    "CREATE TABLE CUSTC (TC001 VARCHAR(20) NOT NULL, TC002 VARCHAR(20) NOT NULL, TC003 VARCHAR(40),"
    " TC004 VARCHAR(20), TC005 VARCHAR(8), TC006 VARCHAR(1), TC007 VARCHAR(20), TC008 VARCHAR(20),"
    " TC009 VARCHAR(80), TC010 VARCHAR(8), TC011 DECIMAL(18,3), TC012 DECIMAL(18,2), TC013 VARCHAR(3),"
    " PRIMARY KEY (TC001, TC002))",
    // Stored phrases: user, company database, phrase.
    "CREATE TABLE ZEBPH (PH001 VARCHAR(40) NOT NULL, PH002 VARCHAR(80) NOT NULL, PH003 TEXT, PRIMARY KEY (PH001, "
    "PH002))",
    // Message texts: kind letter, number, text.
    "CREATE TABLE ZEBMS (MS001 VARCHAR(1) NOT NULL, MS002 VARCHAR(6) NOT NULL, MS003 TEXT, PRIMARY KEY (MS001, MS002))",
    // System information: key, value.
    "CREATE TABLE ZEBSYS (SY001 VARCHAR(20) NOT NULL PRIMARY KEY, SY002 VARCHAR(200))",
    // The web portal's users: user number, name, company.
    "CREATE TABLE ZEBPU (PU001 VARCHAR(40) NOT NULL PRIMARY KEY, PU002 VARCHAR(80), PU003 VARCHAR(40))",
};

// A folder name may hold a quote: env.sh must still set exactly that path.
std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void WriteFile(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) throw Exception("cannot write " + file.string());
}

void Insert(TZbADOConnection& conn, const std::string& table, const std::vector<std::vector<Variant>>& rows) {
    for (const auto& row : rows) {
        std::string sql = "INSERT INTO " + table + " VALUES (";
        for (std::size_t i = 0; i < row.size(); ++i) sql += (i ? ", :P" : ":P") + std::to_string(i);
        sql += ")";
        TZbADOQuery q(&conn);
        q.SetSQLText(sql);
        for (std::size_t i = 0; i < row.size(); ++i) q.ParamByName("P" + std::to_string(i)).SetValue(row[i]);
        q.ExecSQL();
    }
}

// Half a year of customs transactions, the same on every machine: for each
// month from July to December 2026 sixty rows spread over the month's days,
// the six transaction kinds and the demo company's two handbooks, with every
// fifth row belonging to another company (whose handbook master is not part
// of the demo).
std::vector<std::vector<Variant>> CustomsTransactions() {
    struct Goods {
        const char *number, *name, *unit;
        double price;
    };
    static const Goods goods[] = {
        {"M-1001", "铜线", "KG", 68.5},   {"M-1002", "塑胶粒", "KG", 12.8},      {"M-2001", "电路板", "PCS", 35.0},
        {"M-2002", "连接器", "PCS", 2.4}, {"P-3001", "电源适配器", "PCS", 48.0}, {"P-3002", "充电器外壳", "PCS", 6.75},
    };
    static const char* const handbooks[] = {"B12345678901", "C98765432109"};
    std::vector<std::vector<Variant>> rows;
    int serial = 0;
    for (int month = 7; month <= 12; ++month) {
        const int days = (month == 9 || month == 11) ? 30 : 31;
        for (int k = 0; k < 60; ++k) {
            ++serial;
            const int day = 1 + (k * 7 + month * 3) % days;
            const bool other = k % 5 == 4;
            const int kind = 1 + ((k / 2) * 5 + month) % 6;
            const Goods& g = goods[(k + month) % 6];
            const double quantity = 10 + (k * 37 + month * 11) % 490;
            char date[9], number[24], declaration[24];
            std::snprintf(date, sizeof date, "2026%02d%02d", month, day);
            std::snprintf(number, sizeof number, "T%s%04d", date, serial);
            std::snprintf(declaration, sizeof declaration, "530120260%09d", serial);
            rows.push_back({Variant(number), Variant(other ? "OTHER" : "DEMO"),
                            Variant(other ? "D24681357900" : handbooks[k % 2]), Variant(date),
                            Variant(std::to_string(kind)), Variant(declaration), Variant(g.number), Variant(g.name),
                            Variant(g.unit), Variant(quantity), Variant(std::round(quantity * g.price * 100) / 100),
                            Variant("USD")});
        }
    }
    return rows;
}

void FillDatabase(const std::string& connectionString) {
    EnsureServerTables(connectionString);
    TZbADOConnection conn;
    conn.SetConnectionString(connectionString);
    conn.SetLoginPrompt(false);
    conn.Open();
    conn.BeginTrans();
    for (const char* sql : kTables) conn.Execute(sql);
    std::vector<std::vector<Variant>> messages;
    for (const auto& m : kMessageTexts) messages.push_back({Variant(m.kind), Variant(m.number), Variant(m.text)});
    Insert(conn, "ZEBMS", messages);
    Insert(conn, "ZEBSYS",
           {{Variant("Sys001"), Variant("1")},
            {Variant("Sys002"), Variant("/")},
            {Variant("ZEB002"), Variant("演示公司")},
            {Variant("SYS007"), Variant("")},
            {Variant("SYS008"), Variant("")},
            {Variant("SYS009"), Variant("")},
            {Variant("SYS010"), Variant("")}});
    Insert(conn, "ZEBMA",
           {{Variant("admin"), Variant("系统管理员"), Variant("DEMO"), Variant("DEMODB"), Variant("13800000001"),
             Variant("admin@demo.example")},
            {Variant("demo"), Variant("演示用户"), Variant("DEMO"), Variant("DEMODB"), Variant("13800000002"),
             Variant("demo@demo.example")}});
    Insert(conn, "ADMMB",
           {{Variant("VTAJ52"), Variant("海关资料采集"), Variant("B"), Variant("N"), Variant("VTAJ52S.Class1"),
             Variant("Y"), Variant("Customs Data Capture"), Variant("海關資料採集")}});
    Insert(conn, "CUSTA",
           {{Variant("B12345678901"), Variant("DEMO"), Variant("来料加工手册"), Variant("20260101"),
             Variant("20271231"), Variant("深圳海关")},
            {Variant("C98765432109"), Variant("DEMO"), Variant("进料加工手册"), Variant("20260101"),
             Variant("20261231"), Variant("黄埔海关")}});
    Insert(conn, "CUSTB", CustomsTransactions());
    Insert(conn, "ZEBPH", {{Variant("admin"), Variant("DEMODB"), Variant("按月采集上月的海关资料")}});
    // The portal is off until the site switches it on (vtaj52-portal --register);
    // its address is where the reference portal serves by default.
    Insert(conn, "ZEBINTMA",
           {{Variant("StartupPortal"), Variant("启用门户"), Variant("N")},
            {Variant("Portal WS"), Variant("门户服务地址"), Variant("http://127.0.0.1:8788/portal")}});
    Insert(conn, "ZEBPU",
           {{Variant("P0001"), Variant("门户用户甲"), Variant("DEMO")},
            {Variant("P0002"), Variant("门户用户乙"), Variant("DEMO")},
            {Variant("P0003"), Variant("Portal Guest"), Variant("DEMO")}});
    Insert(conn, "TMCMC", {{Variant("N01"), Variant("0001"), Variant("VTAJ52")}});
    Insert(conn, "TMCMD",
           {{Variant("N01"), Variant("0001"), Variant("0001"), Variant("6"), Variant("作业完成通知"),
             Variant("<MD007><Receiver><R1 ID=\"admin\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Receiver>"
                     "<Title Value=\"海关资料采集完成\"/></MD007>||作业已完成[**********]||VTAJ52")}});
    // Every user may run every program until a site sets rights of its own.
    Insert(conn, "ZBRIGHTS",
           {{Variant("*"), Variant("*"), Variant("Y,Y,Y,NNNNNNNN,,"), Variant(""), Variant(""), Variant(""),
             Variant("")}});
    conn.CommitTrans();
}

// An edition that fetches no job library finds it in the package folder.
void InstallJobLibrary(const fs::path& library, const fs::path& server) {
    std::error_code ec;
    fs::copy_file(library, server / "S_PKG" / library.filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) throw Exception("cannot copy " + library.string() + ": " + ec.message());
}

// The framework's own texts for a Traditional-Chinese or English desktop.
void CopyLanguageFiles(const fs::path& from, const fs::path& to) {
    for (const char* language : {"CHS", "CHT", "ENG"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(from / language, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".Lng") continue;
            fs::copy_file(entry.path(), to / language / entry.path().filename(), fs::copy_options::overwrite_existing,
                          ec);
            if (ec) throw Exception("cannot copy " + entry.path().string() + ": " + ec.message());
        }
    }
}

}  // namespace

void MakeSuiteHome(const std::string& homeText, const std::string& libraryFolder, const std::string& languageFolder,
                   const std::string& edition) {
    if (!edition.empty() && !IsEditionName(edition))
        throw Exception("no edition \"" + edition + "\" of the plug-in; give " + EditionChoice());
    std::error_code ec;
    fs::path home = fs::absolute(homeText, ec);
    if (ec) throw Exception("cannot use the folder " + homeText);
    fs::path client = home / "client", server = home / "server", store = home / "store";
    fs::path db = server / "suite.db";
    if (fs::exists(db)) throw Exception(db.string() + " exists already; give a new folder");
    for (const fs::path& p :
         {client / "C_PKG", client / "Log", client / "MultiLanguage" / "CHS", client / "MultiLanguage" / "CHT",
          client / "MultiLanguage" / "ENG", server / "S_PKG", server / "Log", store}) {
        fs::create_directories(p, ec);
        if (ec) throw Exception("cannot create " + p.string() + ": " + ec.message());
    }
    fs::path libs = fs::absolute(libraryFolder, ec);
    if (!languageFolder.empty()) CopyLanguageFiles(languageFolder, client / "MultiLanguage");
    WriteFile(home / "registry.ini",
              "[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Orkel]\n"
              "ClientPath=" +
                  client.string() +
                  "/\n"
                  "ServerPath=" +
                  server.string() +
                  "/\n"
                  "ProfileType=0\n\n"
                  "[HKEY_CLASSES_ROOT\\" +
                  std::string(kReportCounterProgID) +
                  "]\n"
                  "Library=" +
                  (libs / "ReportCounterS.so").string() +
                  "\n\n"
                  "[HKEY_CLASSES_ROOT\\PilvoWorkCenter.Manager]\n"
                  "Library=" +
                  (libs / "PilvoWorkCenter.so").string() +
                  "\n\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Plor\\Pelwin]\n"
                  "GoAhead=1\n"
                  "FileStore=" +
                  store.string() + "\n" + (edition.empty() ? "" : "\n" + EditionRegistryEntry(edition)));
    WriteFile(client / "OrkelC.ini",
              "[Server Information]\nComputerName=127.0.0.1\nServerPort=211\nSupportCallBack=0\n\n"
              "[CodePage]\nUICodePage=936\nDBCodePage=936\n\n"
              "[Client Components]\nLangType=CHS\n\n"
              "[ProductVersion]\nVersion=1.0\n\n"
              "[WorkDLLPath]\nPath1=C_PKG/\n");
    WriteFile(server / "OrkelS.ini", "[DBE Setting]\nMainAlias=Pilvo\nMainDBType=SQLITE\nMainDBName=" + db.string() +
                                         "\nMainServerName=127.0.0.1\n\n"
                                         "[DBPasswordCtrl]\nComputerName=127.0.0.1\nServerPort=211\n\n"
                                         "[CodePage]\nUICodePage=936\nDBCodePage=936\n\n"
                                         "[ProductVersion]\nVersion=1.0\n\n"
                                         "[WorkDLLPath]\nPath1=S_PKG/\n");
    // A suite without its job library still serves everything else; the
    // library then has to be put into the package folder by hand.
    if (fs::exists(libs / "VTAJ52S.so", ec)) {
        PublishToStore(store, "S_PKG", libs / "VTAJ52S.so");
        if (!edition.empty() && !EditionFetchesJobLibraries(edition)) InstallJobLibrary(libs / "VTAJ52S.so", server);
    }
    WriteFile(home / "env.sh", "export ZB_REGISTRY=" + ShellQuoted((home / "registry.ini").string()) + "\n");
    try {
        FillDatabase(SqliteConnectionString(db.string()));
    } catch (...) {
        fs::remove(db, ec);  // a half-filled database would be refused next time
        throw;
    }
}

}  // namespace zb::suite
