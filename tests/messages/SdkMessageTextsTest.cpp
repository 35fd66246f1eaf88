// Message texts of the drawing SDK: the table, keyword handling, translation and
// printf formatting over the SDK's argument lists.
#include "CODASystemServices.h"
#include "CFxSdkMessageTexts.h"
#include "MessagesFixture.h"

#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QTranslator>
#include <climits>

namespace {

// One static object serves both the direct calls below and odInitialize in the last test. An
// OdStaticRxObject ignores reference counting, so SDK smart pointers that hold it do not try to
// delete it.
OdStaticRxObject<CODASystemServices> g_services;

OdString WithArgs(unsigned int code, ...) {
    va_list args;
    va_start(args, code);
    OdString text = g_services.formatMessage(code, &args);
    va_end(args);
    return text;
}

// Without a list the placeholders stay as they are: code 451 gives "Sheet %d" here and "Sheet 3"
// through WithArgs(451, 3).
OdString NoArgs(unsigned int code) {
    return g_services.formatMessage(code, nullptr);
}

std::string Utf8(const OdString& text) {
    return text.toUtf8();
}

// Brackets every text of the SDK's translation context, so that what was
// translated shows.
class BracketTranslator : public QTranslator {
public:
    // A QTranslator without loaded messages counts as empty, and installTranslator reports failure
    // for an empty one; this one makes its texts in code.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // A null string tells Qt that this translator has no text, so other contexts keep their
        // source text.
        if (QByteArray(context) != "CODASystemServices")
            return QString();
        return QStringLiteral("[") + QString::fromLatin1(source) + QStringLiteral("]");
    }
};

} // namespace

TEST(SdkMessageTexts, FormatsTextsOverTheirArguments) {
    struct Case {
        const char* what;
        OdString actual;
        const char* expected;
    };
    // A gap inside the table gives an empty text, a code past its end the "Unknown message"
    // fallback. The fallback prints the unsigned code as signed, so UINT_MAX reads -1. In 723 the
    // value is padded to eight digits, and in 583 the real 2.0 prints as 2.
    const Case cases[] = {
        {"0 ignores arguments", WithArgs(0, 5, 6), "No error"},
        {"150 has no text", WithArgs(150, 5), ""},
        {"451 without a list keeps %d", NoArgs(451), "Sheet %d"},
        {"451 with 3", WithArgs(451, 3), "Sheet 3"},
        {"524 keywords", NoArgs(524), "Not 1..255, ByBlock, or ByLayer"},
        {"526 keywords in its order", NoArgs(526),
         "Not ByLayer, ByBlock, ByPen, Foreground, LayerOff, LayerFrozen, None, ByColor, or ByACI"},
        {"470 keyword and quoted name", WithArgs(470, u"DASH"),
         "LineStyle ByBlock has invalid name \"DASH\""},
        {"472 unquoted name", WithArgs(472, u"DASH"), "LineStyle ByLayer has invalid name DASH"},
        {"547 keyword", NoArgs(547), "Set to ByLayer"},
        {"771 appended keyword", NoArgs(771), "LineStyle ByBlock"},
        {"772 appended keyword", NoArgs(772), "LineStyle ByLayer"},
        {"273 fixed", NoArgs(273), "eGuidNoAddress"},
        {"508 fixed with argument", WithArgs(508, u"0"), "Set to default layer \"0\""},
        {"3 the reserved operations' result", NoArgs(3), "Not implemented yet"},
        {"48", NoArgs(48), "Can't open file"},
        {"51", NoArgs(51), "No filename"},
        {"827 line break", WithArgs(827, u"boom"), "Modeling operation error:\nboom"},
        {"583 reals", WithArgs(583, 1.5, 2.0, 3.25, 4.0), "Tilemode Viewport Corners (1.5,2)..(3.25,4)"},
        {"723 zero-padded hex", WithArgs(723, u"Header", 0xBEEF), "Header address 0000BEEF"},
        {"511 alternate hex", WithArgs(511, 255), "Set to 0xff"},
        {"823 %s reads UTF-16", WithArgs(823, u"ORTHOMODE"), "Cannot set ORTHOMODE to that value."},
        {"828 is beyond the table", WithArgs(828, 1), "Unknown message (code: 828)"},
        {"2^31 prints as %d", NoArgs(0x80000000u), "Unknown message (code: -2147483648)"},
        {"largest code", NoArgs(UINT_MAX), "Unknown message (code: -1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(c.actual), c.expected) << c.what;
}

TEST(SdkMessageTexts, ExactlyTheTableCodesHaveTexts) {
    int withText = 0;
    for (unsigned int code = 0; code < CFxSdkMessageTexts::kTableSize; ++code) {
        const bool has = CFxSdkMessageTexts::HasText(code);
        EXPECT_EQ(!CFxSdkMessageTexts::Text(code).isEmpty(), has) << code;
        withText += has ? 1 : 0;
    }
    // The comparison above cannot notice a text that vanishes from both functions; the fixed total
    // can.
    EXPECT_EQ(withText, 684);
    for (unsigned int code :
         {150u, 175u, 294u, 319u, 447u, 449u, 450u, 486u, 613u, 624u, 626u, 682u, 783u, 805u, 825u, 826u})
        EXPECT_FALSE(CFxSdkMessageTexts::HasText(code)) << code;
}

TEST_F(MessagesTest, TranslationLeavesKeywordsAndFixedTextsInEnglish) {
    BracketTranslator translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(Utf8(NoArgs(0)), "[No error]");
    EXPECT_EQ(Utf8(NoArgs(524)), "[Not 1..255, ByBlock, or ByLayer]");
    EXPECT_EQ(Utf8(NoArgs(473)), "[LineStyle ByLayer placed in ordinary list]");
    // The keyword of 771 is joined on after translation and stands outside the brackets, while
    // those of 524 and 473 sit inside the translated sentence.
    EXPECT_EQ(Utf8(NoArgs(771)), "[LineStyle] ByBlock");
    EXPECT_EQ(Utf8(NoArgs(273)), "eGuidNoAddress");
    EXPECT_EQ(Utf8(WithArgs(509, u"DASH")), "Set to default line style \"DASH\"");
    EXPECT_EQ(Utf8(NoArgs(900)), "[Unknown message (code: 900)]");
    // Removed by hand ahead of its destructor, because the check below needs it gone.
    QCoreApplication::removeTranslator(&translator);
    // A text is looked up anew on every call.
    EXPECT_EQ(Utf8(NoArgs(0)), "No error");
}

// Result codes that the program's table leaves to the SDK read as the SDK describes
// them wherever an error is shown, never as a bare number.
TEST(SdkMessageTexts, ErrorsWithoutAProgramTextKeepTheSdkDescription) {
    // The services must be registered before an OdError is asked for its description, since the
    // SDK gets the text from them.
    odInitialize(&g_services);
    const struct {
        OdResult code;
        const char* expected;
    } cases[] = {
        {eUnsupportedFileVersion, "Unsupported drawing file version"},
        {eNotValidDrawingFile, "Not a valid drawing file"},
        {eNoPassword, "A password is required"},
        {eInvalidPassword, "Invalid password"},
        {eCantOpenFile, "Can't open file"},
    };
    // EXPECT goes on after a mismatch, where ASSERT would leave the test before odUninitialize.
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(OdError(c.code).description()), c.expected) << c.code;
    odUninitialize();
}
