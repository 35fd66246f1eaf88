// Drawings saved, saved under new names, listed, activated, opened and made from templates by
// extensions, on a real drawing and a document manager that records what it is asked.
#include "FxApiTestFixture.h"
#include "CFxFileData.h"
#include "kvt_resbufW.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// The first bytes of a file, line ends as newlines.
QByteArray Head(const QString& path, int size) {
    QFile file(path);
    // Carriage returns are dropped after reading, so the result may be shorter than size. A file
    // that cannot be opened gives an empty array, which fails the comparisons with an expected
    // start.
    return file.open(QIODevice::ReadOnly) ? file.read(size).replace("\r", "") : QByteArray();
}

// Gives each test a drawing that claims to be an existing DXF file, first.dxf, in a temporary
// folder of its own. Only the file data is set; nothing is on disk until a test saves.
class DocumentsTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        CFxFileData* file = db->GetFileData();
        file->SetFilename(CFxString(Path("first.dxf")));
        file->SetType(CFxFileData::kDxf);
        // Marks the drawing as saved before, so SaveDrawing writes to its own name and does not go
        // through saving under a new one.
        file->SetNewFile(false);
    }
    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    // Returns a temporary, so c_str() on it is valid only until the end of the full expression;
    // the tests use it directly inside the API call.
    std::u16string Wide(const QString& text) const { return text.toStdU16String(); }

    QTemporaryDir folder;
};

TEST_F(DocumentsTest, SaveAsChoosesTheFormatByTheSuffix) {
    // The expected name differs from the given one only where ".dwg" is appended: "notes.txt"
    // keeps its suffix and becomes "notes.txt.dwg", while "two.DXF" counts as DXF and keeps its
    // capitals.
    struct Case {
        const char* given;
        const char* written;
        int type;
        const char* head;
    };
    // Another suffix gets ".dwg" and a drawing file, whatever the drawing was read from.
    const std::vector<Case> cases = {{"one.dxf", "one.dxf", CFxFileData::kDxf, "  0\nSECTION"},
                                     {"two.DXF", "two.DXF", CFxFileData::kDxf, "  0\nSECTION"},
                                     {"three.dwg", "three.dwg", CFxFileData::kDwg, "AC10"},
                                     {"notes.txt", "notes.txt.dwg", CFxFileData::kDwg, "AC10"},
                                     {"bare", "bare.dwg", CFxFileData::kDwg, "AC10"}};
    for (const Case& c : cases) {
        // Marked as modified before each save, so the 0 checked below must come from the save
        // itself.
        db->setDBMOD(1);
        EXPECT_EQ(api->SaveAsW(Wide(Path(c.given)).c_str()), 5100) << c.given;
        EXPECT_EQ(db->GetFileData()->GetFilename().toQString(), Path(c.written)) << c.given;
        EXPECT_EQ(db->GetFileData()->GetType(), c.type) << c.given;
        // 16 bytes are enough for the longest expected start: "  0", a two-byte line end and
        // "SECTION" take 12.
        const QByteArray head = Head(Path(c.written), 16).replace("\r", "");
        EXPECT_TRUE(head.startsWith(c.head)) << c.given << ": " << head.toStdString();
        EXPECT_EQ(db->getDBMOD(), 0) << c.given;
        // The suffix of the next case follows the kind just written.
        db->GetFileData()->SetType(CFxFileData::kDxf);
    }
}

TEST_F(DocumentsTest, SaveAsTakesTheNameAsGivenNotAFileFoundElsewhere) {
    // The lookup would answer support.dxf for whatever name is asked; if saving used it, the file
    // would land there and not in here.dxf.
    services.findFile = [this](const CFxString&) { return CFxString(Path("support.dxf")); };
    EXPECT_EQ(api->SaveAsW(Wide(Path("here.dxf")).c_str()), 5100);
    EXPECT_TRUE(QFile::exists(Path("here.dxf")));
    EXPECT_FALSE(QFile::exists(Path("support.dxf")));
}

TEST_F(DocumentsTest, SaveWritesInPlaceAndANewDrawingGoesThroughSaveAs) {
    db->setDBMOD(1);
    EXPECT_EQ(api->SaveDrawing(), 5100);
    EXPECT_TRUE(Head(Path("first.dxf"), 4).startsWith("  0"));
    EXPECT_EQ(db->getDBMOD(), 0);

    // Never saved, under a name without a kind yet: saved as a drawing file under that name.
    db->GetFileData()->SetFilename(CFxString(Path("Drawing1.dwg")));
    // The new-file mark sends SaveDrawing the other way, and the type of -1 leaves the format
    // open, so the "AC10" start shows that a drawing file was chosen.
    db->GetFileData()->SetNewFile(true);
    db->GetFileData()->SetType(-1);
    EXPECT_EQ(api->SaveDrawing(), 5100);
    EXPECT_TRUE(Head(Path("Drawing1.dwg"), 4).startsWith("AC10"));
    EXPECT_FALSE(db->GetFileData()->IsNewFile());
}

TEST_F(DocumentsTest, ReadOnlyDrawingIsNeitherSavedNorClosedAfterAFailedSave) {
    db->GetFileData()->SetReadOnly(true);
    db->setDBMOD(1);
    EXPECT_EQ(api->SaveDrawing(), -5001);
    EXPECT_EQ(api->SaveAsW(Wide(Path("other.dxf")).c_str()), -5001);
    // With 1 the drawing is saved before closing. The read-only mark makes that save fail, and the
    // failure stops the close, so no changes are lost.
    EXPECT_EQ(api->CloseDrawing(1), -5001);
    EXPECT_TRUE(services.manager.closed.empty());
    EXPECT_FALSE(QFile::exists(Path("other.dxf")));
    // Still modified, because a refused save must not clear the mark.
    EXPECT_EQ(db->getDBMOD(), 1);
    // Closing without saving first closes it.
    EXPECT_EQ(api->CloseDrawing(0), 5100);
    EXPECT_EQ(services.manager.closed, std::vector<CFxDocument*>{document.get()});
}

TEST_F(DocumentsTest, ListLeavesOutNegativeNumbersAndUnnamedDrawings) {
    // The manager is given plain pointers, so this list keeps the drawings and their documents
    // alive for the rest of the test.
    std::vector<std::pair<OdDbDatabasePtr, std::unique_ptr<fxinputtest::DrawingDocument>>> others;
    const auto add = [&](std::uint16_t number, const char* name) {
        OdDbDatabasePtr made = host.createDatabase();
        auto* drawing = static_cast<CFxDatabaseImpl*>(made.get());
        drawing->GetFileData()->SetFilename(CFxString(name));
        others.emplace_back(made, std::make_unique<fxinputtest::DrawingDocument>(drawing));
        others.back().second->SetFxNumber(number);
        services.manager.documents.push_back(others.back().second.get());
    };
    // 0xFFFF read as a signed 16-bit number is -1, which keeps this drawing out of the list
    // although it has a name.
    add(0xFFFF, "hidden.dwg");
    add(2, "");
    add(3, "third.dwg");

    kvt_resbufW* list = nullptr;
    ASSERT_EQ(api->GetDocumentListW(&list), 5100);
    std::vector<std::string> entries;
    // The list alternates number and name, so each round uses two nodes and moves on by two; the
    // check of rb->next guards against a number without a name.
    for (const kvt_resbufW* rb = list; rb && rb->next; rb = rb->next->next)
        entries.push_back(std::to_string(rb->value.shortValue) + " " +
                          CFxString(rb->next->value.string).toUtf8());
    api->RelRbW(list);
    // The fixture's own document is listed first under number 0; of the three added drawings only
    // the last passes both conditions.
    EXPECT_EQ(entries, (std::vector<std::string>{"0 " + Path("first.dxf").toStdString(), "3 third.dwg"}));
    EXPECT_EQ(api->GetDocumentListW(nullptr), -5001);
    EXPECT_EQ(api->GetDocumentListA(nullptr), -5001);
    kvt_resbufA* ansi = nullptr;
    ASSERT_EQ(api->GetDocumentListA(&ansi), 5100);
    ASSERT_TRUE(ansi && ansi->next);
    EXPECT_EQ(std::string(ansi->next->value.string), Path("first.dxf").toStdString());
    api->RelRbA(ansi);

    // Activation switches to the document and still answers failure; an unknown number does nothing.
    EXPECT_EQ(api->ActivateDocumentByNumber(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), -5001);
    EXPECT_EQ(services.manager.active, others.back().second.get());
    EXPECT_EQ(api->ActivateDocumentByNumber(9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), -5001);
    EXPECT_EQ(services.manager.active, others.back().second.get());

    kvt_resbufW* current = nullptr;
    ASSERT_EQ(api->GetCurrentDrawingW(&current), 5100);
    ASSERT_TRUE(current && current->next);
    // The current drawing comes in the same form as a list entry, number then name, and follows
    // the activation above.
    EXPECT_EQ(current->value.shortValue, 3);
    EXPECT_EQ(CFxString(current->next->value.string).toUtf8(), "third.dwg");
    api->RelRbW(current);
    EXPECT_EQ(api->GetCurrentDrawingW(nullptr), -5001);
    // The active document is owned by the local list and dies with it at the end of this test, so
    // the manager is pointed back at the fixture's document.
    services.manager.active = document.get();
}

TEST_F(DocumentsTest, OpeningAndTemplatesLookTheFilesUp) {
    QFile existing(Path("b.dxf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Stands in for the program's file search: a name is looked up in the temporary folder only,
    // and a miss is answered with an empty string.
    services.findFile = [this](const CFxString& name) {
        const QString path = Path(name.toUtf8().c_str());
        return QFile::exists(path) ? CFxString(path) : CFxString();
    };
    EXPECT_EQ(api->OpenDocumentW(u"missing.dxf", 0), -5001);
    // A file that is not found fails before the manager is asked to open anything.
    EXPECT_EQ(services.manager.opens, 0);
    EXPECT_EQ(api->OpenDocumentW(u"b.dxf", 1), 5100);
    EXPECT_EQ(services.manager.opens, 1);
    // The manager receives the full path that the lookup found, not the bare name the caller gave.
    EXPECT_EQ(services.manager.openName.toQString(), Path("b.dxf"));
    EXPECT_EQ(services.manager.openMode, 2);
    EXPECT_EQ(api->LoadDrawingW(u"missing.dxf", 0), -5001);

    // The template is not found, so the call fails and prints a message with the name as the
    // caller wrote it.
    EXPECT_EQ(api->NewFromTemplateW(u"", u"nowhere.dwt"), -5001);
    EXPECT_EQ(services.printed, "\nTemplate \"nowhere.dwt\" cannot be loaded.");
    // The manager makes no document here: nothing created is a failure.
    EXPECT_EQ(api->NewFromTemplateW(u"named", u""), -5001);
}

} // namespace
