// Tests of the XML document model: loading, encodings, entities, XPath,
// attributes, building, serialising and node lifetime.
#include "platform/xml/XmlDom.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zb {
namespace {

// Converts text between two iconv encodings in a single call. The output buffer holds four bytes
// per input byte plus 16. Any iconv failure throws, including a character the target lacks or a
// buffer that is too small, and the unused tail of the buffer is cut off.
std::string Convert(const std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    std::string in = text;
    std::string out(text.size() * 4 + 16, '\0');
    char* inp = in.data();
    char* outp = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("iconv failed");
    out.resize(out.size() - outLeft);
    return out;
}

// A default XmlDocument has no root, no parse error and serialises to nothing. Selecting on it
// yields a null node rather than throwing.
TEST(XmlDom, FreshDocumentIsEmpty) {
    XmlDocument doc;
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    EXPECT_EQ(doc.NodeType(), XmlNodeType::Document);
    EXPECT_EQ(doc.ParseErrorReason(), "");
    EXPECT_TRUE(doc.SelectSingleNode("//a").IsNull());
    EXPECT_EQ(doc.Text(), "");
    EXPECT_EQ(doc.Xml(), "");
}

TEST(XmlDom, ParseErrorsGiveReasonWithLineAndEmptyDocument) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"<a>\n<b>\n</a>", 3}, {"<a x='1' x='2'/>", 1}, {"<a/><b/>", 1}, {"<a>&undefined;</a>", 1}, {"", 0}, {"   ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDocument doc;
        // Loading a valid document first shows that a failed load discards the earlier tree rather
        // than keeping it.
        ASSERT_TRUE(doc.LoadXML("<ok/>"));
        EXPECT_FALSE(doc.LoadXML(c.text));
        EXPECT_NE(doc.ParseErrorReason(), "");
        EXPECT_TRUE(doc.DocumentElement().IsNull());
        if (c.line > 0) {
            EXPECT_EQ(doc.ParseErrorLine(), c.line);
            // The reason text itself must carry "line N", not only ParseErrorLine.
            EXPECT_NE(doc.ParseErrorReason().find("line " + std::to_string(c.line)), std::string::npos)
                << doc.ParseErrorReason();
        }
    }
    // A successful load after a failed one clears the earlier reason.
    XmlDocument doc;
    ASSERT_FALSE(doc.LoadXML("<a>\n<b>\n</a>"));
    EXPECT_TRUE(doc.LoadXML("<a/>"));
    EXPECT_EQ(doc.ParseErrorReason(), "");
}

TEST(XmlDom, MissingFileIsAParseErrorWithReason) {
    XmlDocument doc;
    EXPECT_FALSE(doc.Load("/nonexistent/folder/file.Lng"));
    // The reason names the file that could not be read.
    EXPECT_NE(doc.ParseErrorReason().find("file.Lng"), std::string::npos);
    EXPECT_TRUE(doc.DocumentElement().IsNull());
}

// "中文镕" — the last character is in GBK but not in GB2312 proper.
const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87\xE9\x95\x95";

// The file declares GB2312 but its bytes are CP936, and the last character of kChinese exists only
// there. Loading succeeds only if a GB2312 label is decoded with the wider table.
TEST(XmlDom, GbDeclaredFileIsDecodedByItsDeclaration) {
    const std::string utf8 =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root Caption=\"" + kChinese + "\">" + kChinese + "</Root>";
    const std::string gbk = Convert(utf8, "UTF-8", "CP936");
    // Guards against a conversion that left the text unchanged, which would let the test pass
    // without any decoding.
    ASSERT_NE(gbk, utf8);
    test::TempDir dir;
    const auto path = dir.Write("TfrmX.Lng", gbk);

    XmlDocument doc;
    ASSERT_TRUE(doc.Load(path)) << doc.ParseErrorReason();
    EXPECT_EQ(doc.DocumentElement().Text(), kChinese);
    EXPECT_EQ(doc.DocumentElement().GetAttribute("Caption"), kChinese);

    XmlDocument fromBytes;
    ASSERT_TRUE(fromBytes.LoadXML(gbk)) << "bytes that are not UTF-8 are decoded as declared";
    EXPECT_EQ(fromBytes.DocumentElement().Text(), kChinese);

    // The same path with Big5: the UTF-8 text is converted to CP950, and LoadBytes must bring the
    // single character back to UTF-8.
    const std::string big5 = Convert("<?xml version=\"1.0\" encoding=\"big5\"?><R>\xE4\xB8\xAD</R>", "UTF-8", "CP950");
    ASSERT_TRUE(fromBytes.LoadBytes(big5)) << fromBytes.ParseErrorReason();
    EXPECT_EQ(fromBytes.DocumentElement().Text(), "\xE4\xB8\xAD");
}

// A text that is already valid UTF-8 keeps its characters even though the declaration names
// GB2312. Xml() writes the declaration back unchanged and ends it and the root each with CR LF.
TEST(XmlDom, UnicodeTextIgnoresTheDeclaredEncoding) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXML("<?xml version=\"1.0\" encoding=\"GB2312\"?><R N=\"" + kChinese + "\"/>"));
    EXPECT_EQ(doc.DocumentElement().GetAttribute("N"), kChinese);
    EXPECT_EQ(doc.Xml(), "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<R N=\"" + kChinese + "\"/>\r\n");
}

// The replacement text of stdd is "&amp;stdd;", which becomes the literal "&stdd;" once and is not
// expanded again. Entity co yields "ZEB & Co" in both text and attribute. Serialising escapes
// every & again, so no entity reference survives in Xml().
TEST(XmlDom, InternalEntitiesAreExpanded) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadXML("<?xml version=\"1.0\"?><!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">"
                    "<!ENTITY co \"ZEB &amp; Co\">]><R a=\"&co;\">x&stdd;y &co;</R>"))
        << doc.ParseErrorReason();
    EXPECT_EQ(doc.DocumentElement().Text(), "x&stdd;y ZEB & Co");
    EXPECT_EQ(doc.Text(), "x&stdd;y ZEB & Co");
    EXPECT_EQ(doc.DocumentElement().GetAttribute("a"), "ZEB & Co");
    EXPECT_EQ(doc.DocumentElement().Xml(), "<R a=\"ZEB &amp; Co\">x&amp;stdd;y ZEB &amp; Co</R>");
}

// Each text points an entity or a DTD at a file holding a marker: a plain path, a file URL, an
// external DTD subset and a parameter entity. The marker must appear neither in Xml() nor in the
// root's text.
TEST(XmlDom, ExternalEntitiesAndDtdsAreNeverLoaded) {
    test::TempDir dir;
    const auto secret = dir.Write("secret.txt", "TOPSECRET");
    const auto dtd = dir.Write("ext.dtd", "<!ENTITY fromdtd \"TOPSECRET\">");
    const std::string texts[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret.string() + "\">]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]><r a=\"1\">&x;</r>",
        "<!DOCTYPE r SYSTEM \"" + dtd.string() + "\"><r>&fromdtd;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtd.string() + "\"> %p;]><r>&fromdtd;</r>",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        XmlDocument doc;
        // The load result is left unchecked: refusing the text and loading it without the external
        // content both pass.
        doc.LoadXML(text);
        EXPECT_EQ(doc.Xml().find("TOPSECRET"), std::string::npos);
        EXPECT_EQ(doc.DocumentElement().Text().find("TOPSECRET"), std::string::npos);
    }
}

// Two texts that would expand far beyond their own size must fail with a reason within ten
// seconds.
TEST(XmlDom, EntityAmplificationIsRefusedQuickly) {
    // l0 holds 15 characters and each of l1 to l12 repeats the previous one ten times, so &l12;
    // would stand for 15 × 10^12 characters.
    std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lollollollollol\">";
    for (int i = 1; i <= 12; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><r>&l12;</r>";
    // There is no nesting here: 100000 references to a 100000-character entity would make 10^10
    // characters from a text of about 600 KB.
    std::string quadratic = "<!DOCTYPE r [<!ENTITY big \"" + std::string(100000, 'x') + "\">]><r>";
    for (int i = 0; i < 100000; ++i) quadratic += "&big;";
    quadratic += "</r>";

    for (const std::string* text : {&laughs, &quadratic}) {
        const auto start = std::chrono::steady_clock::now();
        XmlDocument doc;
        EXPECT_FALSE(doc.LoadXML(*text));
        EXPECT_NE(doc.ParseErrorReason(), "");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST(XmlDom, XPathSelectsOneOrManyAndToleratesBadExpressions) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.LoadXML("<Answer><Status code=\"0\" Description=\"ok\"/>"
                    "<Record><Field name=\"Id\" value=\"U1\"/><Field name=\"Name\" value=\"Li\"/></Record>"
                    "<Record><Field name=\"Id\" value=\"U2\"/><Field name=\"Name\" value=\"Wang\"/></Record>"
                    "</Answer>"));
    const XmlNodeList records = doc.SelectNodes("//Record");
    ASSERT_EQ(records.size(), 2u);
    // Selection relative to a node handle searches only under that node, so records[1] finds the
    // Id U2 of the second Record.
    EXPECT_EQ(records[1].SelectSingleNode("Field[@name='Id']").GetAttribute("value"), "U2");
    EXPECT_EQ(records[0].SelectSingleNode("Field[@name='Name']/@value").Text(), "Li");
    EXPECT_EQ(doc.SelectSingleNode("//Status[@code]").GetAttribute("code"), "0");
    // A path starting with // searches the whole document even from the root element. Ending it in
    // @Description yields an attribute node whose Text() is its value.
    const XmlNode attr = doc.DocumentElement().SelectSingleNode("//Status/@Description");
    EXPECT_EQ(attr.NodeType(), XmlNodeType::Attribute);
    EXPECT_EQ(attr.NodeName(), "Description");
    EXPECT_EQ(attr.Text(), "ok");
    EXPECT_EQ(doc.SelectSingleNode("//Field").GetAttribute("value"), "U1") << "first in document order";

    // Empty, incomplete and non-node expressions all return a null node and an empty list instead
    // of throwing. This includes count(), which gives a number.
    for (const char* bad : {"", "//", "//[", "count(//Record)", "//Record[", "\"text\"", "//@", "]]]"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(doc.SelectSingleNode(bad).IsNull());
        EXPECT_TRUE(doc.SelectNodes(bad).empty());
    }
    // A default-constructed node is null, and selecting from it also yields null.
    EXPECT_TRUE(XmlNode().SelectSingleNode("//Record").IsNull());
}

TEST(XmlDom, AttributesRoundTripCharactersThatNeedEscaping) {
    // The value holds the characters XML escapes, both kinds of quote and multi-byte text. It is
    // used as both attribute value and element text.
    const std::string value = "a&b<c>d\"e'f " + kChinese;
    XmlDocument doc;
    XmlNode root = doc.AppendChild(doc.CreateElement("Root"));
    root.SetAttribute("V", value);
    // Setting W twice replaces its value, so the element still has exactly two attributes.
    root.SetAttribute("W", "first");
    root.SetAttribute("W", "second");
    root.SetText(value);
    EXPECT_TRUE(root.HasAttribute("V"));
    EXPECT_EQ(root.Attributes().size(), 2u);

    XmlDocument back;
    ASSERT_TRUE(back.LoadXML(doc.DocumentElement().Xml())) << back.ParseErrorReason();
    EXPECT_EQ(back.DocumentElement().GetAttribute("V"), value);
    EXPECT_EQ(back.DocumentElement().GetAttribute("W"), "second");
    EXPECT_EQ(back.DocumentElement().Text(), value);

    // RemoveAttribute reports whether something was removed: true once, false afterwards. A
    // missing attribute reads as "".
    EXPECT_TRUE(root.RemoveAttribute("V"));
    EXPECT_FALSE(root.RemoveAttribute("V"));
    EXPECT_FALSE(root.HasAttribute("V"));
    EXPECT_EQ(root.GetAttribute("V"), "");
    // A name with a space, or an empty name, throws EXmlError instead of producing XML that could
    // not be reloaded.
    EXPECT_THROW(root.SetAttribute("bad name", "x"), EXmlError);
    EXPECT_THROW(root.SetAttribute("", "x"), EXmlError);

    // A lone 0xFF byte is not UTF-8. The serialised text must still parse, and the byte comes back
    // replaced, with a and b kept around it.
    root.SetAttribute("Broken", std::string("a\xFF") + 'b');
    ASSERT_TRUE(back.LoadXML(doc.DocumentElement().Xml())) << "invalid UTF-8 is repaired, not written";
    EXPECT_EQ(back.DocumentElement().GetAttribute("Broken"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(XmlDom, BuildsAndSerialisesADocument) {
    XmlDocument doc;
    doc.AppendChild(doc.CreateProcessingInstruction("xml", "version=\"1.0\" encoding=\"GB2312\""));
    XmlNode root = doc.AppendChild(doc.CreateElement("Root"));
    XmlNode r1 = root.AppendChild(doc.CreateElement("R1"));
    r1.SetAttribute("ID", "001");
    r1.SetAttribute("Name", "");
    root.AppendChild(doc.CreateTextNode("a"));
    root.AppendChild(doc.CreateTextNode("b"));
    root.AppendChild(doc.CreateComment("note"));

    // An empty attribute value is written as ="" and an element without children as a self-closing
    // tag. The comment keeps its text as given.
    EXPECT_EQ(root.Xml(), "<Root><R1 ID=\"001\" Name=\"\"/>ab<!--note--></Root>");
    // Only document-level serialisation ends each top-level node with CR LF; root.Xml() above has
    // none.
    EXPECT_EQ(
        doc.Xml(),
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Root><R1 ID=\"001\" Name=\"\"/>ab<!--note--></Root>\r\n");
    EXPECT_EQ(root.ChildNodes().size(), 4u) << "adjacent texts stay separate nodes";
    EXPECT_EQ(root.FirstChild(), r1);
    EXPECT_EQ(r1.ParentNode(), root);
    // The root's parent is the document node itself and compares equal to an XmlNode built from
    // the document.
    EXPECT_EQ(root.ParentNode(), XmlNode(doc));
    EXPECT_EQ(r1.NextSibling().Text(), "a");
    // An attribute node serialises as name="value".
    EXPECT_EQ(r1.SelectSingleNode("@ID").Xml(), "ID=\"001\"");

    // RemoveChild returns the detached node, still usable and with no parent. Appending it again
    // places it after the remaining children.
    XmlNode removed = root.RemoveChild(r1);
    EXPECT_TRUE(removed.ParentNode().IsNull());
    EXPECT_EQ(root.Xml(), "<Root>ab<!--note--></Root>");
    root.AppendChild(removed);
    EXPECT_EQ(root.Xml(), "<Root>ab<!--note--><R1 ID=\"001\" Name=\"\"/></Root>");
    // Nodes built up outside the tree and never appended go with the document.
    XmlNode outside = doc.CreateElement("Outside");
    // Each round creates N<i>, appends the previous chain into it and moves to the new element
    // through ParentNode. After 20 rounds N19 is the outermost of 21 nested elements, none of them
    // attached to the document.
    for (int i = 0; i < 20; ++i) outside = doc.CreateElement("N" + std::to_string(i)).AppendChild(outside).ParentNode();
    EXPECT_EQ(outside.NodeName(), "N19");
    outside.SetAttribute("a", "1");
    outside.RemoveAttribute("a");
}

TEST(XmlDom, RefusesAppendsThatBreakTheTree) {
    XmlDocument doc;
    XmlDocument other;
    XmlNode root = doc.AppendChild(doc.CreateElement("Root"));
    XmlNode child = root.AppendChild(doc.CreateElement("Child"));
    EXPECT_THROW(child.AppendChild(root), EXmlError);
    EXPECT_THROW(child.AppendChild(child), EXmlError);
    EXPECT_THROW(root.AppendChild(other.CreateElement("Foreign")), EXmlError);
    // The document accepts one root element and no top-level text.
    EXPECT_THROW(doc.AppendChild(doc.CreateElement("Second")), EXmlError);
    EXPECT_THROW(doc.AppendChild(doc.CreateTextNode("top")), EXmlError);
    // A processing instruction named xml is refused below the document level.
    EXPECT_THROW(root.AppendChild(doc.CreateProcessingInstruction("xml", "version=\"1.0\"")), EXmlError);
    // Element names are validated, so an XPath string cannot be used as a name.
    EXPECT_THROW(doc.CreateElement("//Record"), EXmlError);
    // "--" is refused in comment text, whether given at creation or through SetText. "?>" is
    // refused in instruction data. Either would end the node early when serialised.
    EXPECT_THROW(doc.CreateComment("a--b"), EXmlError);
    EXPECT_THROW(doc.CreateComment("ok").SetText("a--b"), EXmlError);
    EXPECT_THROW(doc.CreateProcessingInstruction("pi", "a?>b"), EXmlError);
    // RemoveChild of a node that is not a child throws.
    EXPECT_THROW(root.RemoveChild(doc.CreateElement("Stranger")), EXmlError);
    EXPECT_THROW(XmlNode().SetText("x"), EXmlError);
    // After all the refused calls the tree is exactly as built before them, so no throwing call
    // left a partial change.
    EXPECT_EQ(doc.Xml(), "<Root><Child/></Root>\r\n");
}

TEST(XmlDom, SetTextReplacesChildrenAndOldHandlesStaySafe) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXML("<R><a>1</a><b>2</b></R>"));
    XmlNode a = doc.SelectSingleNode("//a");
    // SetText replaces all children with one text, which is escaped on output. The handle a still
    // refers to its old element, now detached with a null parent.
    doc.DocumentElement().SetText("<new> & text");
    EXPECT_EQ(doc.DocumentElement().Xml(), "<R>&lt;new&gt; &amp; text</R>");
    EXPECT_EQ(a.Xml(), "<a>1</a>");
    EXPECT_TRUE(a.ParentNode().IsNull());

    XmlNode attr = doc.DocumentElement().AppendChild(doc.CreateElement("c"));
    attr.SetAttribute("k", "v");
    // A handle to an attribute keeps its value after the attribute is removed from its element.
    XmlNode k = attr.SelectSingleNode("@k");
    attr.RemoveAttribute("k");
    EXPECT_EQ(k.Text(), "v");
}

TEST(XmlDom, NodesOutliveTheirDocumentObjectAndReloads) {
    XmlNode kept;
    XmlNodeList list;
    {
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadXML("<R><x v=\"1\"/><x v=\"2\"/></R>"));
        kept = doc.SelectSingleNode("//x[@v='2']");
        list = doc.SelectNodes("//x");
        // Copying an XmlDocument copies a handle: both objects refer to one document, so reloading
        // the copy replaces the tree that doc shows.
        XmlDocument copy = doc;
        ASSERT_TRUE(copy.LoadXML("<Other/>"));
        EXPECT_EQ(doc.DocumentElement().NodeName(), "Other") << "copies share one document";
    }
    // kept and list point into the tree loaded before the reload. They still work after both
    // XmlDocument objects are gone, because node handles keep their tree alive.
    EXPECT_EQ(kept.GetAttribute("v"), "2");
    EXPECT_EQ(list.size(), 2u);
    kept.SetAttribute("v", "3");
    EXPECT_EQ(kept.ParentNode().Xml(), "<R><x v=\"1\"/><x v=\"3\"/></R>");
    // OwnerDocument still gives a working document from which new nodes can be created.
    XmlNode created = kept.OwnerDocument().CreateElement("y");
    EXPECT_EQ(created.Xml(), "<y/>");
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

// Builds count attributes a0, a1, and so on with empty values, each preceded by a space;
// Attributes(2) gives ` a0="" a1=""`. The equals argument replaces "=", so a character reference
// makes "=" appear only once the text is expanded.
std::string Attributes(int count, const char* equals = "=") {
    std::string text;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + equals + "\"\"";
    return text;
}

// The parser compares every attribute of an element with every other one:
// texts that would hold it for seconds are refused before parsing, quickly,
// while documents of any ordinary shape and size load.
TEST(XmlDom, TextsWithHugeAttributeListsAreRefusedBeforeParsing) {
    // 100000 elements of three attributes each: 300000 attributes in all, but few per element, so
    // the bound applies per element and not per text.
    const std::string manyElements = [] {
        std::string t = "<r>";
        for (int i = 0; i < 100000; ++i) t += "<e a=\"1\" b=\"2\" c=\"3\"/>";
        return t + "</r>";
    }();
    // The entity cases write = as &#61; or &#x3D;, which becomes = when the entity value is read.
    // The &#x3D; case is refused although &e; is never used, so entity values are counted
    // themselves. The last case puts = and attribute lists only in a value, a comment, CDATA and
    // an instruction, where they must not count.
    struct Case {
        std::string what, text;
        bool loads;
    } cases[] = {
        {"50000 attributes", "<r" + Attributes(50000) + "/>", false},
        {"2000 attributes", "<r" + Attributes(2000) + "/>", true},
        {"100000 small elements", manyElements, true},
        {"an entity carrying them", "<!DOCTYPE r [<!ENTITY e \"<x" + Attributes(3000, "&#61;") + "/>\">]><r>&e;</r>",
         false},
        {"written as &#x3D;", "<!DOCTYPE r [<!ENTITY e '<x" + Attributes(3000, "&#x3D;") + "/>'>]><r/>", false},
        {"= in values, comments and sections",
         "<r v=\"" + std::string(10000, '=') + "\"><!--" + std::string(10000, '=') + "--><![CDATA[" + Attributes(3000) +
             "]]><?pi" + Attributes(3000) + "?></r>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument doc;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(doc.LoadXML(c.text), c.loads) << doc.ParseErrorReason();
        // Refusals and loads alike must finish within two seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        if (!c.loads) {
            // A refusal must say why.
            EXPECT_NE(doc.ParseErrorReason().find("too many attributes"), std::string::npos);
        }
    }
}

TEST(XmlDom, AFileBeyondTheBoundIsNotRead) {
    test::TempDir dir;
    const auto file = dir.Path() / "huge.xml";
    std::ofstream(file) << "<r/>";
    // resize_file extends the file to one byte past 64 MiB, (64 << 20) + 1 = 67108865 bytes. Load
    // must refuse it by size with "too large" in the reason.
    std::filesystem::resize_file(file, (std::uintmax_t{64} << 20) + 1);  // sparse: nothing is written
    XmlDocument doc;
    EXPECT_FALSE(doc.Load(file));
    EXPECT_NE(doc.ParseErrorReason().find("too large"), std::string::npos) << doc.ParseErrorReason();
}

}  // namespace
}  // namespace zb
