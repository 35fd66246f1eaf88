// The font services of the host services: which file serves a text style's font, from the map of
// substitutions, the search paths, the installed families, the alternate fonts and the user.

#include "CDaZedFontStyle.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxScriptedAnswers.h"
#include "CFxTTFDatabase.h"
#include "DatabaseVariablesFixture.h"
#include "FxHostVariableAccessors.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdFontServices.h"
#include "OdFontTypes.h"
#include "OdGeExtents3d.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

namespace {
// The explicit length 22 takes in the literal's closing zero byte, after 18 characters of text,
// CR, LF and 0x1A; without it the array would end at 21 bytes.
const QByteArray ShapeFontHeader("TEST-86 shapes 1.0\r\n\x1a", 22);
} // namespace

// Fixture that controls what a font lookup meets: findable files are entries of environment.files,
// font dialogs are answered by the handler from SetUp, and messages collect in
// environment.printed. A test arranges files, FONTALT or dialogChoice first, then asks a host,
// then compares the answer, the messages and the dialog count.
class FontServicesTest : public DatabaseVariablesTest {
public:
    void SetUp() override {
        DatabaseVariablesTest::SetUp();
        InstallHostVariableImpls();
        ASSERT_TRUE(folder.isValid());
        CFxScriptedAnswers::Clear();
        // The handler captures this, so it must not outlive the fixture; TearDown clears it.
        CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
            auto* fontDialog = qobject_cast<CDaZedFontStyle*>(dialog);
            // Dialogs of another class are not answered here and not counted, so dialogs stands
            // for font dialogs alone.
            if (!fontDialog)
                return std::nullopt;
            ++dialogs;
            // An empty dialogChoice plays a user who cancels; the dialog has been counted all the
            // same.
            if (dialogChoice.isEmpty())
                return QDialog::Rejected;
            fontDialog->setSelectedFile(dialogChoice);
            return QDialog::Accepted;
        });
    }
    void TearDown() override {
        CFxScriptedAnswers::Clear();
        DatabaseVariablesTest::TearDown();
    }
    // A findable file with the given first bytes.
    // Another name under which the search finds the file of a name added before.
    void alias(const QString& name, const QString& addedName) {
        // addFile must have run for addedName first, since its path is read from the map. Both
        // keys are upper-cased: alias("arial", "arial.ttf") makes ARIAL lead to the path stored
        // under ARIAL.TTF.
        environment.files[name.toUpper()] = environment.files[addedName.toUpper()];
    }
    void addFile(const QString& name, const QByteArray& header) {
        const QString path = folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(header);
        // The key is upper-cased, but the path keeps its spelling, which a case-sensitive file
        // system needs.
        environment.files[name.toUpper()] = path;
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
    QTemporaryDir folder;
    int dialogs = 0;
    QString dialogChoice;
};

// Takes each row through the same steps: arrange files and FONTALT, ask for the font, compare the
// answer, messages, dialog count and map entries, then ask again if an entry was expected.
TEST_F(FontServicesTest, ChoosingTheFileOfAFont) {
    struct Case {
        const char* name;
        std::function<void(FontServicesTest&, CFxHostAppServicesImpl&)> arrange;
        const char* font;
        OdFontType kind;
        bool preferable; // getPreferableFont, else getSubstituteFont
        const char* expected;
        std::vector<std::string> printed;
        int dialogs;
        std::vector<std::string> mapEntries; // upper-cased names now in the map
    };
    // A cancelled dialog still leaves a map entry: the rows for "arial" and for the alternate of
    // the wrong kind expect an empty answer, one dialog and one entry. In the rows with an empty
    // answer and no entry, such as GDT.shx, the user is not asked either.
    const std::vector<Case> cases = {
        {"the file itself in the search paths",
         [](FontServicesTest& t, CFxHostAppServicesImpl&) { t.addFile("romans.shx", ShapeFontHeader); },
         "C:\\fonts\\romans.shx",
         kFontTypeShx,
         true,
         "romans.shx",
         {},
         0,
         {}},
        {"alternate, announced once",
         [](FontServicesTest& t, CFxHostAppServicesImpl& host) {
             t.addFile("simplex.shx", ShapeFontHeader);
             host.setFONTALT(OdString("simplex.shx"));
         },
         "missing.shx",
         kFontTypeShx,
         true,
         "simplex.shx",
         {"\nSubstituting [simplex.shx] for [missing.shx]"},
         0,
         {"MISSING.SHX"}},
        {"gdt has no substitute and no entry", {}, "GDT.shx", kFontTypeShx, false, "", {}, 0, {}},
        {"TrueType names are left to the SDK without a search",
         {},
         "NoSuchFace",
         kFontTypeTrueType,
         true,
         "",
         {},
         0,
         {}},
        {"a TrueType file named as a shape font is dropped",
         [](FontServicesTest& t, CFxHostAppServicesImpl&) {
             // The length 4 is needed because the data starts with a zero byte; taken as a C
             // string it would be empty.
             t.addFile("arial.ttf", QByteArray("\x00\x01\x00\x00", 4));
         },
         "arial.ttf",
         kFontTypeShx,
         true,
         "",
         {},
         0,
         {}},
        {"a shape font that resolves to a TrueType file goes on to the substitute",
         [](FontServicesTest& t, CFxHostAppServicesImpl&) {
             t.addFile("arial.ttf", QByteArray("\x00\x01\x00\x00", 4));
             // The requested name has no extension, so the kind shows only once the search has led
             // to arial.ttf. Unlike the arial.ttf row, this one goes on to a dialog and a map
             // entry.
             t.alias("arial", "arial.ttf");
         },
         "arial",
         kFontTypeShx,
         true,
         "",
         {},
         1,
         {"ARIAL"}},
        {"an alternate of the wrong kind is passed over",
         [](FontServicesTest& t, CFxHostAppServicesImpl& host) {
             // The name ends in .shx and the file can be found, but it holds plain text: the
             // extension alone does not qualify an alternate.
             t.addFile("notafont.shx", QByteArray("plain text"));
             host.setFONTALT(OdString("notafont.shx"));
         },
         "missing.shx",
         kFontTypeShx,
         true,
         "",
         {},
         1,
         {"MISSING.SHX"}},
        {"the user's choice is remembered",
         [](FontServicesTest& t, CFxHostAppServicesImpl&) { t.dialogChoice = QStringLiteral("chosen.shx"); },
         "lost.shx",
         kFontTypeShape,
         false,
         "chosen.shx",
         {"\nSubstituting [chosen.shx] for [lost.shx]"},
         1,
         {"LOST.SHX"}},
        {"unknown kinds never ask", {}, "mystery", kFontTypeUnknown, false, "", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty map.
        OdStaticRxObject<CFxHostAppServicesImpl> host;
        // Files written by earlier cases stay in folder; emptying this map is what takes them out
        // of the search.
        environment.files.clear();
        environment.printed.clear();
        dialogs = 0;
        dialogChoice.clear();
        if (c.arrange)
            c.arrange(*this, host);
        const OdString font(c.font);
        const OdString result =
            c.preferable ? host.getPreferableFont(font, c.kind) : host.getSubstituteFont(font, c.kind);
        EXPECT_EQ(result.toUtf8(), c.expected);
        EXPECT_EQ(environment.printed, c.printed);
        EXPECT_EQ(dialogs, c.dialogs);
        std::vector<std::string> entries;
        for (const auto& entry : host.GetFontMap())
            entries.push_back(entry.first.toQString().toStdString());
        EXPECT_EQ(entries, c.mapEntries);
        // The map answers again, silently and in any letter case.
        if (!c.mapEntries.empty()) {
            // The messages are cleared but dialogs is not, so comparing it with c.dialogs once
            // more catches a second question.
            environment.printed.clear();
            // The repeat goes through getPreferableFont even where getSubstituteFont gave the
            // first answer: LOST.SHX, first asked for as lost.shx, must give chosen.shx from the
            // map that both use.
            const OdString again = host.getPreferableFont(OdString(c.font).makeUpper(), c.kind);
            EXPECT_EQ(again.toUtf8(), c.expected);
            EXPECT_TRUE(environment.printed.empty());
            EXPECT_EQ(dialogs, c.dialogs) << "asked once per font";
        }
    }
}

TEST_F(FontServicesTest, TrueTypeNamesAreNotSearched) {
    // The returned name is not looked at; what counts is that environment.searches records no
    // lookup.
    host.getPreferableFont(OdString("Arial"), kFontTypeTrueType);
    EXPECT_TRUE(environment.searches.empty());
}

TEST_F(FontServicesTest, AnInstalledFamilyIsUsedByName) {
    const QStringList families = QFontDatabase().families();
    if (families.isEmpty())
        GTEST_SKIP() << "no installed fonts";
    // Empty here means that no substitute was chosen. The empty map and the zero dialogs below
    // tell it apart from a cancelled dialog, which leaves an entry.
    EXPECT_EQ(host.getSubstituteFont(CFxString(families.first()).toOdString(), kFontTypeTrueType),
              OdString());
    EXPECT_TRUE(host.GetFontMap().empty());
    EXPECT_EQ(dialogs, 0);
}

TEST_F(FontServicesTest, MapAndFontMapFile) {
    CFxString result;
    EXPECT_FALSE(host.MapFontName(CFxString(), result, true));
    EXPECT_FALSE(host.MapFontName(CFxString("nothing"), result, false));
    EXPECT_EQ(host.getFontMapFileName(), OdString()) << "FONTMAP is empty";
    EXPECT_TRUE(environment.searches.empty());
    EXPECT_EQ(host.getAlternateFontName(), OdString());
    // No txt.shx was added, so getAlternateFontName must hand back FONTALT's text as it stands,
    // without needing a file.
    host.setFONTALT(OdString("txt.shx"));
    EXPECT_EQ(host.getAlternateFontName(), OdString("txt.shx"));
}

TEST_F(FontServicesTest, TrueTypeDescriptorAlwaysAnswers) {
    // The non-empty start value proves that the call overwrites fileName with an empty name
    // instead of leaving it alone.
    OdString fileName("untouched");
    EXPECT_TRUE(host.ttfFileNameByDescriptor(OdTtfDescriptor(OdString("NoSuchFace"), OdString()), fileName));
    EXPECT_EQ(fileName, OdString()) << "no face and no substitute (the dialog was cancelled)";
    EXPECT_EQ(dialogs, 1);
}

// Drawings measure their texts with the fonts these services choose: a missing font, named by
// several styles in any letter case, is substituted once, with one message, and its texts take
// the substitute's widths; a missing TrueType font takes the shape font FONTALT without a dialog.
TEST_F(FontServicesTest, AMissingStyleFontIsSubstitutedOnceForTheWholeDrawing) {
    // One character advancing 12 tenths of the height: "AB" at height 1 is 2.4 long.
    QByteArray font("TEST-86 shapes 1.0\r\n\x1a");
    // Appends a 16-bit value low byte first: 'B' is 66 and gives the bytes 66 and 0.
    const auto word = [&font](int value) { font.append(char(value & 0xFF)).append(char(value >> 8)); };
    word(0), word('B'), word(3);
    // Each pair is a code and the byte length of its record below: 5 for 0, then 6 each for 'A'
    // and 'B'. Change a record's size and its length here must follow.
    word(0), word(5), word('A'), word(6), word('B'), word(6);
    font.append(QByteArray("\0\x0a\x02\x00\x00", 5));
    font.append(QByteArray("\0\x02\x08\x0c\x00\x00", 6)).append(QByteArray("\0\x02\x08\x0c\x00\x00", 6));
    addFile("simplex.shx", font);
    addFile("txt.shx", font); // the font of the drawing's own style, found
    alias("txt", "txt.shx");
    const QString alternate = environment.files.at(QStringLiteral("SIMPLEX.SHX"));
    // FONTALT gets the full path, so a search for that path must succeed too; this makes the
    // upper-cased path a key that leads to the file.
    alias(alternate, "simplex.shx");
    host.setFONTALT(CFxString(alternate).toOdString());
    // The font services are one shared instance, so resolutions kept from an earlier test must go
    // before this one counts messages.
    OdFontServices::instance().forgetResolutions();

    OdDbDatabasePtr drawing = host.createDatabase();
    OdDbSymbolTablePtr styles =
        OdDbSymbolTable::cast(drawing->getTextStyleTableId().openObject(OdDb::kForWrite));
    std::vector<OdDbObjectId> ids;
    for (const char* file : {"missing.shx", "MISSING.SHX", "nosuchface.ttf"}) {
        OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
        // The number keeps the style names apart: the first two files would both give MISSING.SHX,
        // but become MISSING.SHX0 and MISSING.SHX1.
        style->setName(OdString(file).upper() + OdString(std::to_string(ids.size()).c_str()));
        style->setFileName(OdString(file));
        ids.push_back(styles->add(style));
    }
    // Lets go of the table, opened for write, before the drawing's styles are resolved.
    styles.release();
    environment.printed.clear();
    OdFontServices::instance().resolveStyleFonts(drawing);
    // Three styles give two messages: MISSING.SHX shares the resolution of missing.shx, and the
    // TrueType file is reported without its extension.
    const std::vector<std::string> expected = {
        "\nSubstituting [" + alternate.toStdString() + "] for [missing.shx]",
        "\nSubstituting [" + alternate.toStdString() + "] for [nosuchface]"};
    EXPECT_EQ(environment.printed, expected);
    EXPECT_EQ(dialogs, 0);

    for (const OdDbObjectId& id : ids) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString("AB"));
        text->setHeight(1.0);
        text->setTextStyle(id);
        OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite))
            ->appendOdDbEntity(text);
        OdGeExtents3d box;
        ASSERT_EQ(text->getGeomExtents(box), eOk);
        // Two letters, each 1.2 times the height of 1.0, make 2.4 whichever of the three styles
        // the text uses.
        EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, 2.4, 1e-9);
    }
    // The list was not cleared after resolving, so a size of 2 means that measuring added no
    // message.
    EXPECT_EQ(environment.printed.size(), 2u) << "drawing the texts announces nothing again";
}

// A style naming a TrueType file of the system measures with that face: narrow letters take less
// room than wide ones, and the text's extents are the sum of its letters' advances.
TEST_F(FontServicesTest, ATrueTypeStyleMeasuresWithItsFace) {
    CFxTTFDatabase* fonts = CFxTTFDatabase::instance();
    ASSERT_NE(fonts, nullptr);
    const CFxTTFStyle* face = nullptr;
    for (const CFxTTFStyle& style : fonts->styles())
        if (style.fileName().toQString().endsWith(QStringLiteral(".ttf"), Qt::CaseInsensitive)) {
            face = &style;
            break;
        }
    if (!face)
        GTEST_SKIP() << "no TrueType font file installed";
    OdFontServices::instance().forgetResolutions();
    OdDbDatabasePtr drawing = host.createDatabase();
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(OdString("FACE"));
    // The folder is left out, so the services have to find the face from the bare file name.
    style->setFileName(CFxString(QFileInfo(face->fileName().toQString()).fileName()).toOdString());
    const OdDbObjectId id =
        OdDbSymbolTable::cast(drawing->getTextStyleTableId().openObject(OdDb::kForWrite))->add(style);
    const auto length = [&](const char* msg) {
        OdDbTextPtr text = OdDbText::createObject();
        text->setTextString(OdString(msg));
        text->setHeight(1.0);
        text->setTextStyle(id);
        OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite))
            ->appendOdDbEntity(text);
        OdGeExtents3d box;
        // EXPECT_EQ and not ASSERT_EQ, because a failed ASSERT returns without a value and this
        // lambda has to return a length.
        EXPECT_EQ(text->getGeomExtents(box), eOk);
        return box.maxPoint().x - box.minPoint().x;
    };
    const OdFont* font = OdFontServices::instance().styleFont(drawing, id);
    ASSERT_NE(font, nullptr) << face->fileName().toQString().toStdString();
    EXPECT_EQ(font->typeface(), face->typeface().toOdString());
    EXPECT_LT(length("iiii"), length("WWWW"));
    // The box spans the face's letters: its advances, and the ink of the glyphs where it reaches
    // past them.
    const OdFontTextReach reach = odFontTextReach(font, OdString("iW"));
    EXPECT_NEAR(reach.width, font->advance(u'i') + font->advance(u'W'), 1e-9);
    // The two compare without scaling because length sets the text height to 1.0.
    EXPECT_NEAR(length("iW"), reach.right - reach.left, 1e-9);
    EXPECT_TRUE(environment.printed.empty()) << "a face that is there is no substitute";
}
