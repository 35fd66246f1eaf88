// The Properties palette's panel and editors: how a build lays the properties out, what each
// editor shows over several objects, and how typed and chosen values are written back.
#include "CDeZurerevoziWindow.h"
#include "CDeZurerevoziWindowLineEdit.h"
#include "FxPropertyValues.h"
#include "FxTestProfile.h"

#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxPreferencesImpl.h"
#include "CFxQtLayerComboBox.h"
#include "CFxQtPropertyColorComboBox.h"
#include "CFxQtStandardLineWeightCombobox.h"
#include "CFxUtils.h"

#include "OdDbBlockTableRecord.h"
#include "OdCmColor.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdEditorImpl.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <map>

namespace {

// Stands in for the system services the palette asks for. Each getter hands out a member, so a
// test changes what the palette sees by writing to profile, documents or host directly, and reads
// back what was printed from messages.
class PanelServices : public FakeSystemServices {
public:
    // Keeps the text whole, line feed included, and drops the document it was meant for, so a test
    // can compare the exact message but not where it went.
    void PrintWithPrompt(const CFxString& text, CFxDocument*) override { messages.push_back(text.toUtf8()); }
    std::vector<std::string> messages;
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    FxTestProfile profile;
    FxFakeDocumentManager documents;
    // Borrowed, not owned: null until SetUp points it at the fixture's appHost.
    CFxHostAppServicesImpl* host = nullptr;
};

// A palette whose objects, when a test gives it descriptions, have those properties instead of
// their class's own.
class TestPalette : public CDeZurerevoziWindow {
public:
    // Borrowed pointers, mostly to locals of the test. The descriptions must stay alive as long as
    // the palette may build or write through them.
    std::vector<const CFxPropertyDescription*> fake;

protected:
    // With descriptions in fake, every object gets the same list whatever its class. With fake
    // empty, or for a null object, the class's own protocol answers, which is how the tests on
    // real lines, circles and polylines run.
    CFxPropertyBasePtr PropertyProtocol(const OdDbObject* object) const override {
        if (fake.empty() || !object)
            return CDeZurerevoziWindow::PropertyProtocol(object);
        return std::make_shared<CFxPropertyBase>(object->isA(), CFxString("Fake"), fake);
    }
};

// Hears the modeless operations of the editor.
class OperationRecorder : public OdEditorReactor {
public:
    // Entries keep their order and carry the operation's name, so the log shows both that a start
    // has its end and how many operations one edit took.
    void modelessOperationWillStart(const OdString& name) override {
        log.push_back("start " + name.toUtf8());
    }
    void modelessOperationEnded(const OdString& name) override { log.push_back("end " + name.toUtf8()); }
    std::vector<std::string> log;
};

// An editor of another kind than the SDK's implementation.
class ForeignEditor : public OdEditor {
public:
    void addReactor(OdRxEventReactor*) override {}
    void removeReactor(OdRxEventReactor*) override {}
};

// A real with no GUID in its type. Properties of this type are looked up by their name, as in
// Editor("Beta"), while those whose type has a GUID are looked up by that GUID.
const CFxPropertyType kReal(CFxVariant::kReal, CFxString());

// Holds one active document over one drawing and a connected, visible palette. A test adds
// entities with Line, Circle or Add, selects them with Show, then fetches editors by name and
// drives them as a user would.
class PropertiesPanelTest : public DocumentTest {
protected:
    // The services and the active document are in place before the palette connects and is shown,
    // so whatever it asks for then is answered by the fakes. The recorder comes last and hears
    // only what happens from then on.
    void SetUp() override {
        DocumentTest::SetUp();
        services.host = &appHost;
        SetFxSystemServices(&services);
        document = NewDocument();
        drawing = NewDrawing();
        document->AttachDatabase(drawing.get());
        services.documents.documents.push_back(document);
        services.documents.active = document;
        palette.Connect();
        palette.show();
        recorder = OdRxObjectImpl<OperationRecorder>::createObject();
        odedEditor()->addReactor(recorder);
    }
    // Undoes SetUp from the far end: the palette disconnects while the services are still
    // installed, and they are taken away before the base class tears down its own part.
    void TearDown() override {
        odedEditor()->removeReactor(recorder);
        palette.Disconnect();
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }

    // Gives the entity the drawing's current layer, colour and lineweight before it goes into
    // model space; the tests of the layer, colour and lineweight editors count on those defaults.
    // The record opened for writing is held by a temporary and let go when the statement ends.
    OdDbObjectId Add(OdDbEntity* entity) {
        entity->setDatabaseDefaults(drawing.get());
        return OdDbBlockTableRecord::cast(drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
            ->appendOdDbEntity(entity);
    }
    // Only the start's x differs between lines. Line(1) and Line(2) therefore disagree on Start X
    // and share Start Y, 0, which gives one varying and one common value to check.
    OdDbObjectId Line(double startX) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(startX, 0, 0));
        line->setEndPoint(OdGePoint3d(10, 10, 0));
        return Add(line.get());
    }
    OdDbObjectId Circle(double radius) {
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setRadius(radius);
        return Add(circle.get());
    }
    // Opens the object anew on each call, so it reports what the drawing holds and not what an
    // editor shows.
    double StartX(const OdDbObjectId& id) { return OdDbLine::cast(id.safeOpenObject())->startPoint().x; }
    // Adds to the selection and does not replace it. A test that moves on to other objects must
    // clear the selection set first, or both groups are shown together. The refresh is done here
    // and not left for later.
    void Show(const std::vector<OdDbObjectId>& ids) {
        for (const OdDbObjectId& id : ids)
            document->GetFxSelectionSet()->Append(id, false);
        palette.RefreshProperties();
    }
    // Passes the number on unchecked, so a test can store values such as -1 or 7.
    void SetDisplayMode(int mode) {
        services.profile.preferences.GetDisplayPreferences()->SetPropertiesWindowDisplayMode(mode);
    }
    // Null both when there is no such editor and when it is of another class than T. A rebuild can
    // replace the editors, so tests fetch them again after one instead of keeping the pointer.
    template <class T = QWidget> T* Editor(const char* name) {
        return qobject_cast<T*>(palette.FindEditor(QString::fromUtf8(name)));
    }
    // The texts of a group box's rows: the name labels, then "-" for a row without an editor.
    std::vector<std::string> Rows(int box) {
        // Reads names from column 1 and editors from column 2, so it fits only the display modes
        // that leave column 0 free. An entry is the trimmed name plus the editor's build index, as
        // in "Zeta #2", or "Gamma -" where the editor's cell is empty.
        std::vector<std::string> rows;
        auto* grid = static_cast<QGridLayout*>(palette.GroupBoxes().at(box)->layout());
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem* name = grid->itemAtPosition(row, 1);
            QLayoutItem* editor = grid->itemAtPosition(row, 2);
            // A grid layout also counts rows that hold nothing. Such a row, or one whose build
            // broke off before its name was placed, leaves no entry.
            if (!name)
                continue;
            std::string text = static_cast<QLabel*>(name->widget())->text().trimmed().toStdString();
            if (!editor)
                text += " -";
            else
                text += " #" + std::to_string(editor->widget()->property("index").toInt());
            rows.push_back(text);
        }
        return rows;
    }

    // A reference-counted class held as a plain member: the static wrapper keeps a release from
    // deleting it, and its life is that of the fixture.
    OdStaticRxObject<CFxHostAppServicesImpl> appHost;
    PanelServices services;
    CFxDocumentImpl* document = nullptr;
    CFxDatabaseImplPtr drawing;
    // Declared after the services and the drawing, so it is destroyed before them, since members
    // go in reverse order.
    TestPalette palette;
    OdSmartPtr<OperationRecorder> recorder;
};

// Ignores the object and the item, so all objects agree on the value. A write through a setter
// does not change what is read next.
CFxPropertyDescription::Getter Constant(const CFxVariant& value) {
    return [value](const OdDbObject*, int) { return value; };
}

// Reports success and stores nothing. What counts is that a setter is there at all, for that makes
// the row editable.
CFxPropertyDescription::Setter Accept() {
    return [](OdDbObject*, const CFxVariant&, int) { return true; };
}

} // namespace

// The fake list is out of order on purpose, with the two Betas apart and read-only Alpha second,
// so the expected rows can come only from the sorting and replacing done by the build.
TEST_F(PropertiesPanelTest, RowsAreEditableThenReadOnlyEachByNameAndALaterTwinReplacesTheFirst) {
    const CFxPropertyDescription zeta(CFxString("Zeta"), CFxString("General"), kReal,
                                      Constant(CFxVariant::FromReal(1)), Accept());
    // No setter is given, so Alpha is read-only and comes after Zeta in spite of its name.
    const CFxPropertyDescription alpha(CFxString("Alpha"), CFxString("General"), kReal,
                                       Constant(CFxVariant::FromReal(2)));
    const CFxPropertyDescription beta(CFxString("Beta"), CFxString("General"), kReal,
                                      Constant(CFxVariant::FromReal(3)), Accept());
    const CFxPropertyDescription laterBeta(CFxString("Beta"), CFxString("General"), kReal,
                                           Constant(CFxVariant::FromReal(4)), Accept());
    // Value kind 1 has no editor: the row keeps its labels and the next editor the next index.
    const CFxPropertyDescription noEditor(CFxString("Gamma"), CFxString("General"),
                                          CFxPropertyType(1, CFxString()), Constant(CFxVariant()), Accept());
    const CFxPropertyDescription other(CFxString("Other"), CFxString("Geometry"), kReal,
                                       Constant(CFxVariant::FromReal(5)), Accept());
    // Without a setter it sorts after Other. Its getter throws while the value is being read,
    // which must not stop the rest of the panel from being built.
    const CFxPropertyDescription broken(
        CFxString("Broken"), CFxString("Geometry"), kReal,
        [](const OdDbObject*, int) -> CFxVariant { throw OdError(eInvalidInput); });
    palette.fake = {&zeta, &alpha, &beta, &other, &laterBeta, &noEditor, &broken};
    Show({Line(1)});

    ASSERT_EQ(palette.GroupBoxes().size(), 2);
    EXPECT_EQ(palette.GroupBoxes()[0]->title().toStdString(), "General");
    // Beta, Gamma and Zeta are editable and sorted by name, then comes the read-only Alpha. Gamma
    // has no editor but still uses up index 1, so Zeta has 2 and Alpha 3; the count runs on into
    // the next box, where Other has 4.
    EXPECT_EQ(Rows(0), (std::vector<std::string>{"Beta #0", "Gamma -", "Zeta #2", "Alpha #3"}));
    // The value of laterBeta; the first Beta would have shown 3.0000.
    EXPECT_EQ(Editor<QLineEdit>("Beta")->text().toStdString(), "4.0000");
    EXPECT_TRUE(Editor<QLineEdit>("Alpha")->isReadOnly());
    // A row that raised an error ends there and takes no build index.
    EXPECT_EQ(Rows(1), (std::vector<std::string>{"Other #4"}));
}

TEST_F(PropertiesPanelTest, DisplayModesPlaceLabelsAndEditors) {
    const CFxPropertyDescription a(CFxString("A"), CFxString("One"), kReal, Constant(CFxVariant::FromReal(1)),
                                   Accept());
    // In a box of its own and far longer than "A", so the two name labels can be equally wide only
    // if the width is worked out over all boxes.
    const CFxPropertyDescription longer(CFxString("A much longer name"), CFxString("Two"), kReal,
                                        Constant(CFxVariant::FromReal(1)), Accept());
    palette.fake = {&a, &longer};
    const OdDbObjectId line = Line(1);
    // Stored 0, 1 and the out-of-range -1 put the name in column 0 and the editor in column 1.
    // Stored 2 and the out-of-range 7 move both one column to the right.
    const struct {
        int stored;
        int editorColumn;
        int nameColumn;
    } modes[] = {{0, 1, 0}, {-1, 1, 0}, {1, 1, 0}, {2, 2, 1}, {7, 2, 1}};
    for (const auto& mode : modes) {
        // All rounds run the same checks; this puts the stored mode into a failure's message.
        SCOPED_TRACE(mode.stored);
        SetDisplayMode(mode.stored);
        // Builds directly for the one line, without a selection, so the new mode is laid out at
        // once. The group boxes are asked for again after each build.
        palette.BuildPropertyPanel(OdDbLine::desc(), {line});
        std::vector<int> nameWidths;
        for (QGroupBox* box : palette.GroupBoxes()) {
            auto* grid = static_cast<QGridLayout*>(box->layout());
            // Asserted because the next line goes through the pointer.
            ASSERT_TRUE(grid->itemAtPosition(0, mode.editorColumn));
            EXPECT_TRUE(qobject_cast<QLineEdit*>(grid->itemAtPosition(0, mode.editorColumn)->widget()));
            auto* name = qobject_cast<QLabel*>(grid->itemAtPosition(0, mode.nameColumn)->widget());
            ASSERT_TRUE(name);
            EXPECT_FALSE(name->text().isEmpty());
            // The editor's column is the one that takes up spare width.
            EXPECT_EQ(grid->columnStretch(mode.editorColumn), 1);
            nameWidths.push_back(name->sizeHint().width());
        }
        // One name width over all boxes, that of the widest name, where there is room for it.
        EXPECT_EQ(nameWidths[0], nameWidths[1]);
        // The advance measures the bare text while the label's size hint may add margins, hence at
        // least and not equal.
        EXPECT_GE(nameWidths[0], palette.fontMetrics().horizontalAdvance("A much longer name"));
    }
}

TEST_F(PropertiesPanelTest, FocusAndScrollPositionSurviveARebuild) {
    // Owns the descriptions for the length of the test; the palette's fake list only borrows them.
    std::vector<std::unique_ptr<CFxPropertyDescription>> many;
    // The numbers are padded to two digits so that order by name is order by number. Without the
    // padding P10 would sort before P2, and P02 would not be the row with index 2.
    for (int i = 0; i < 40; ++i)
        many.push_back(std::make_unique<CFxPropertyDescription>(
            CFxString(QStringLiteral("P%1").arg(i, 2, 10, QChar('0'))), CFxString("General"), kReal,
            Constant(CFxVariant::FromReal(i)), Accept()));
    for (const auto& p : many)
        palette.fake.push_back(p.get());
    // Too low for forty rows, which gives the scroll bar a range to work with; the assertion below
    // makes sure it reaches past 40.
    palette.resize(300, 250);
    // Qt reports a focus widget only within the active window, so the palette has to be that
    // before focus can be tested.
    QApplication::setActiveWindow(&palette);
    Show({Line(1)});
    QScrollBar* slider = palette.PropertyFrame()->verticalScrollBar();
    ASSERT_GT(slider->maximum(), 40);
    slider->setValue(40);
    Editor("P02")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Editor("P02"));

    palette.RefreshProperties();
    // Looks P02 up again, so the check holds only if the focus is on the editor that stands there
    // after the rebuild and not on one from before it.
    EXPECT_EQ(QApplication::focusWidget(), Editor("P02"));
    EXPECT_EQ(QApplication::focusWidget()->property("index").toInt(), 2);
    EXPECT_EQ(palette.PropertyFrame()->verticalScrollBar()->value(), 40);
}

TEST_F(PropertiesPanelTest, EditorsShowTheValueOverAllObjectsOrVaries) {
    // Two equal starts and a third that differs: one object out of step is enough to make the
    // value vary.
    const std::vector<OdDbObjectId> lines = {Line(1), Line(1), Line(2)};
    Show(lines);
    EXPECT_EQ(Editor<QLineEdit>("Start X")->text(),
              CFxUtils::quoteString(CFxString(QStringLiteral("Varies")), false).toQString());
    EXPECT_EQ(Editor<QLineEdit>("Start Y")->text().toStdString(), "0.0000");
    // The read-only length: read-only and in the read-only palette.
    auto* length = Editor<CDeZurerevoziWindowLineEdit>("Length");
    EXPECT_TRUE(length->isReadOnly());
    // Compares the background with that of Start Y, an editable field of the same class, so the
    // test does not depend on particular colours.
    EXPECT_NE(length->palette().brush(QPalette::Active, QPalette::Base),
              palette.findChild<CDeZurerevoziWindowLineEdit*>("Start Y")->palette().brush(QPalette::Active,
                                                                                          QPalette::Base));
    // The layer editor works on the whole selection's objects while everything is shown.
    auto* layer = qobject_cast<CFxQtLayerComboBox*>(
        palette.FindEditor(CFxString(CFxPropertyType::kLayerGUID).toQString()));
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->GetWatchedIds().empty());
    EXPECT_TRUE(layer->isEnabled());
}

TEST_F(PropertiesPanelTest, AnglesShowAFullTurnByTheDrawingsUnits) {
    const double fullTurn = 6.283185307179586;
    // Captured by reference in the getter, so the same description gives another angle when the
    // variable is changed further down.
    double angle = fullTurn;
    const CFxPropertyDescription rotation(
        CFxString("Rotation"), CFxString("Geometry"),
        CFxPropertyType(CFxVariant::kReal, CFxString(CFxPropertyType::kAngleGUID)),
        [&angle](const OdDbObject*, int) { return CFxVariant::FromReal(angle); }, Accept());
    palette.fake = {&rotation};
    const OdDbObjectId line = Line(1);
    // One text for each AUNITS value in order: decimal degrees, degrees with minutes and seconds,
    // grads, radians, surveyor's units. In the first four the full turn is not folded back to 0.
    // The surveyor's form gives a direction, and a full turn points due east, as zero does.
    const char* const expected[] = {"360", "360d", "400g", "6.2832r", "N 90d E"};
    const std::string name = CFxString(CFxPropertyType::kAngleGUID).toUtf8();
    // Four decimals, as seen in 6.2832r.
    drawing->setAUPREC(4);
    for (int units = 0; units < 5; ++units) {
        drawing->setAUNITS(static_cast<OdInt16>(units));
        palette.BuildPropertyPanel(OdDbLine::desc(), {line});
        ASSERT_TRUE(Editor<QLineEdit>(name.c_str()));
        EXPECT_EQ(Editor<QLineEdit>(name.c_str())->text().toStdString(), expected[units]) << units;
    }
    // An eighth of a turn, 45 degrees. The expected text is taken from the drawing's own
    // formatter, so the editor must agree with it and not with a text written here.
    angle = fullTurn / 8;
    drawing->setAUNITS(0);
    palette.BuildPropertyPanel(OdDbLine::desc(), {line});
    CFxString text;
    drawing->GetUnitsFormatter()->AngleToString(text, angle, -1, -1, -1, false);
    EXPECT_EQ(Editor<QLineEdit>(name.c_str())->text(), text.toQString());
}

TEST_F(PropertiesPanelTest, TypedValuesAreWrittenToAllObjectsInOneOperation) {
    const std::vector<OdDbObjectId> lines = {Line(1), Line(1), Line(2)};
    Show(lines);
    // The one editor stands for all three lines, and everything below goes through it, from the
    // unchanged text to the applied one.
    auto* startX = Editor<CDeZurerevoziWindowLineEdit>("Start X");
    const QString varies = startX->text();

    // The unchanged text writes nothing and sends nothing.
    emit startX->editingFinished();
    EXPECT_TRUE(recorder->log.empty());

    // Text that does not read is put back; nothing is written.
    startX->setText(QStringLiteral("abc"));
    emit startX->editingFinished();
    EXPECT_EQ(startX->text(), varies);
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_EQ(StartX(lines[2]), 2.0);

    // Enter applies the text and goes no further (the palette would hand it to the command line).
    startX->setText(QStringLiteral("3"));
    // A new key event starts out accepted. It is set to ignored so that the check below passes
    // only when a receiver accepts it.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(startX, &enter);
    EXPECT_TRUE(enter.isAccepted());
    for (const OdDbObjectId& id : lines)
        EXPECT_EQ(StartX(id), 3.0);
    // Three objects are written between a single start and end.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start PROPERTY_VALUE", "end PROPERTY_VALUE"}));
    // The committed text is what was typed; "3.0000" appears only once the palette has been
    // updated.
    EXPECT_EQ(startX->m_committedText.toStdString(), "3");
    // The writes invalidate the palette; the next refresh shows the common value.
    EXPECT_FALSE(palette.IsValid());
    palette.Update();
    EXPECT_EQ(Editor<QLineEdit>("Start X")->text().toStdString(), "3.0000");
}

// An object that cannot be opened is treated differently from one whose setter refuses: the walk
// goes on past it, and the edit still counts as done.
TEST_F(PropertiesPanelTest, AnObjectThatDoesNotOpenIsPassedOver) {
    const std::vector<OdDbObjectId> lines = {Line(1), Line(1), Line(1)};
    Show(lines);
    // Erased only after Show, so the palette still has the id in its list when the edit runs.
    lines[1].safeOpenObject(OdDb::kForWrite)->erase();
    auto* startX = Editor<CDeZurerevoziWindowLineEdit>("Start X");
    startX->setText(QStringLiteral("4"));
    emit startX->editingFinished();
    EXPECT_EQ(StartX(lines[0]), 4.0);
    EXPECT_EQ(StartX(lines[2]), 4.0);
    // The new text is committed although one of the three objects was not written.
    EXPECT_EQ(startX->m_committedText.toStdString(), "4");
}

TEST_F(PropertiesPanelTest, ARefusalStopsTheWalkAndKeepsWhatWasWritten) {
    // Filled by the setter, keyed by handle, so it shows exactly which objects were reached.
    std::map<OdUInt64, double> written;
    const std::vector<OdDbObjectId> lines = {Line(1), Line(1), Line(1)};
    const OdDbObjectId refusing = lines[1];
    const CFxPropertyDescription value(CFxString("Value"), CFxString("General"), kReal,
                                       Constant(CFxVariant::FromReal(1)),
                                       [&written, refusing](OdDbObject* object, const CFxVariant& v, int) {
                                           // The refusal is a returned false, not an exception.
                                           if (object->objectId() == refusing)
                                               return false;
                                           written[object->objectId().getHandle()] = v.GetReal();
                                           return true;
                                       });
    palette.fake = {&value};
    Show(lines);
    auto* editor = Editor<CDeZurerevoziWindowLineEdit>("Value");
    editor->setText(QStringLiteral("8"));
    emit editor->editingFinished();
    // The first line was written before the refusal and keeps its 8; the third is missing because
    // the walk ended at the second.
    EXPECT_EQ(written, (std::map<OdUInt64, double>{{lines[0].getHandle(), 8.0}}));
    EXPECT_EQ(editor->text().toStdString(), "1.0000");
    // The start and the end: the operation is closed even when the walk is cut short.
    EXPECT_EQ(recorder->log.size(), 2u);
}

// A refused or unreadable value names the property on the command line; the old value stays.
TEST_F(PropertiesPanelTest, ARefusedValueIsNamedAndTheOldOneShown) {
    const std::vector<OdDbObjectId> lines = {Line(1)};
    Show(lines);
    auto* startX = Editor<CDeZurerevoziWindowLineEdit>("Start X");
    startX->setText(QStringLiteral("abc"));
    emit startX->editingFinished();
    EXPECT_EQ(startX->text().toStdString(), "1.0000");
    // Exactly one message, which ends its own line.
    EXPECT_EQ(services.messages, std::vector<std::string>{"Invalid value for Start X.\n"});
}

// The edit is an undo step of its own: taking it back leaves what the drawing held before.
TEST_F(PropertiesPanelTest, AnEditIsOneUndoStepOfItsOwn) {
    const std::vector<OdDbObjectId> lines = {Line(1)};
    // Opens a step that holds the adding of the second line. Had the edit joined this step, the
    // single undo below would take that line away too.
    drawing->StartUndoRecord(CFxString("LINE"));
    const OdDbObjectId later = Line(5);
    Show(lines);
    auto* startX = Editor<CDeZurerevoziWindowLineEdit>("Start X");
    startX->setText(QStringLiteral("3"));
    emit startX->editingFinished();
    ASSERT_EQ(StartX(lines[0]), 3.0);
    // One undo brings the start from 3 back to 1 and goes no further.
    drawing->undo();
    EXPECT_EQ(StartX(lines[0]), 1.0);
    EXPECT_FALSE(later.isErased()) << "the step before the edit stays";
}

TEST_F(PropertiesPanelTest, AnEditorOfAnotherKindRaisesBeforeAnyWrite) {
    const std::vector<OdDbObjectId> lines = {Line(1), Line(2)};
    Show(lines);
    auto* editor = Editor<CDeZurerevoziWindowLineEdit>("Start X");
    editor->setText(QStringLiteral("5"));
    // Kept so that the registry can be given its own editor back.
    const OdRxObjectPtr sdkEditor = odrxSysRegistry()->getAt(OdString("OdEditor"));
    OdStaticRxObject<ForeignEditor> foreign;
    // From here until the entry is put back, the registry refers to a local object, so it must be
    // restored before this test returns. The checks in between are EXPECTs, which carry on after a
    // failure and so still reach that step.
    odrxSysRegistry()->putAt(OdString("OdEditor"), &foreign);
    // Called directly, ApplyText lets the error out to its caller.
    EXPECT_THROW(palette.ApplyText(editor), OdError_NotThatKindOfClass);
    // Through the slot the error is caught and the text restored.
    emit editor->editingFinished();
    odrxSysRegistry()->putAt(OdString("OdEditor"), sdkEditor.get());
    // The kind of the editor is checked before the first object is written, so the line still
    // starts at 1.
    EXPECT_EQ(StartX(lines[0]), 1.0);
    EXPECT_EQ(editor->text(), editor->m_committedText);
}

TEST_F(PropertiesPanelTest, ChoiceListsShowVariesAndWriteTheChosenValue) {
    // The current choice of each object by handle. An object without an entry gets 0, the first
    // choice, from the map's operator[].
    std::map<OdUInt64, int> chosen;
    const CFxPropertyDescription style(
        CFxString("Style"), CFxString("General"), CFxPropertyType(CFxVariant::kCollection, CFxString()),
        [&chosen](const OdDbObject* object, int) {
            CFxVariantCollection choices;
            for (const char* name : {"Solid", "Dashed", "Dotted"})
                choices.Append(CFxVariant::FromString(CFxString(name)));
            choices.SetCurrentIndex(chosen[object->objectId().getHandle()]);
            return CFxVariant::FromCollection(choices);
        },
        [&chosen](OdDbObject* object, const CFxVariant& value, int) {
            const std::string name = value.GetString().toUtf8();
            // The written value arrives as the chosen entry's text, so it is turned back into its
            // position: Solid 0, Dashed 1, and the remaining Dotted 2.
            chosen[object->objectId().getHandle()] = name == "Solid" ? 0 : name == "Dashed" ? 1 : 2;
            return true;
        });
    palette.fake = {&style};
    const std::vector<OdDbObjectId> lines = {Line(1), Line(1)};
    // Set before Show, so the first build finds Solid on one line and Dashed on the other.
    chosen[lines[1].getHandle()] = 1;
    Show(lines);
    auto* list = Editor<QComboBox>("Style");
    // The three choices and the varies entry, which is put last at index 3 so that the others keep
    // their own positions.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText().toStdString(), "*VARIES*");
    EXPECT_EQ(list->itemText(0).toStdString(), "Solid");

    // Choosing the "varies" entry again writes nothing; another entry writes both objects.
    palette.ApplyChoice(list, 3);
    EXPECT_TRUE(recorder->log.empty());
    // Changing the index is enough to write; ApplyChoice is not called here, as it was above.
    list->setCurrentIndex(2);
    EXPECT_EQ(chosen[lines[0].getHandle()], 2);
    EXPECT_EQ(chosen[lines[1].getHandle()], 2);
    EXPECT_EQ(recorder->log.size(), 2u);
}

TEST_F(PropertiesPanelTest, AVertexIsChosenShownAndEditedAlone) {
    // Stands in for the points of one object. Both descriptions read it by reference, so edits
    // show up at the next read.
    std::vector<double> xs = {10, 20, 30, 40};
    const CFxPropertyDescription selector(
        CFxString("Vertex"), CFxString("Geometry"),
        CFxPropertyType(CFxVariant::kCollection, CFxString(CFxPropertyType::kVertexGUID)),
        [&xs](const OdDbObject*, int) {
            CFxVariantCollection choices;
            // The choices count from 0 while the list shows them from 1: four points give the
            // entries "1" to "4".
            for (size_t i = 0; i < xs.size(); ++i)
                choices.Append(CFxVariant::FromInteger(static_cast<int>(i)));
            choices.SetCurrentIndex(0);
            return CFxVariant::FromCollection(choices);
        });
    const CFxPropertyDescription vertexX(
        CFxString("Vertex X"), CFxString("Geometry"),
        CFxPropertyType(CFxVariant::kReal, CFxString(CFxPropertyType::kVertexXGUID)),
        [&xs](const OdDbObject*, int item) { return CFxVariant::FromReal(xs.at(item < 0 ? 0 : item)); },
        [&xs](OdDbObject*, const CFxVariant& v, int item) {
            xs.at(item < 0 ? 0 : item) = v.GetReal();
            return true;
        });
    palette.fake = {&selector, &vertexX};

    // Two objects: no per-point rows.
    Show({Line(1), Line(2)});
    EXPECT_FALSE(palette.FindEditor(CFxString(CFxPropertyType::kVertexGUID).toQString()));
    // Show only adds to the selection, so without this the single line would join the two already
    // there.
    document->GetFxSelectionSet()->Clear();

    Show({Line(1)});
    auto* list = Editor<QComboBox>(CFxString(CFxPropertyType::kVertexGUID).toUtf8().c_str());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(0).toStdString(), "1");
    EXPECT_EQ(list->itemText(3).toStdString(), "4");
    auto* x = Editor<CDeZurerevoziWindowLineEdit>(CFxString(CFxPropertyType::kVertexXGUID).toUtf8().c_str());
    // Entry 2 is the third vertex. The x editor fetched before is refilled in place, so the
    // pointer stays good.
    list->setCurrentIndex(2);
    EXPECT_EQ(x->text().toStdString(), "30");
    x->setText(QStringLiteral("33"));
    emit x->editingFinished();
    EXPECT_EQ(xs, (std::vector<double>{10, 20, 33, 40}));

    // The edit rebuilds the panel for the same object: the chooser stays on the vertex edited,
    // whose values the rows show, so that the next value typed goes to it as well.
    palette.BuildPropertyPanel(OdDbLine::desc(), palette.ShownIds());
    EXPECT_EQ(Editor<QComboBox>(CFxString(CFxPropertyType::kVertexGUID).toUtf8().c_str())
                  ->currentText()
                  .toStdString(),
              "3");
    // Fetched again because the panel has been rebuilt since.
    x = Editor<CDeZurerevoziWindowLineEdit>(CFxString(CFxPropertyType::kVertexXGUID).toUtf8().c_str());
    // Compared as a number, so the check does not depend on how many decimals are shown.
    EXPECT_DOUBLE_EQ(x->text().toDouble(), 33);
    x->setText(QStringLiteral("34"));
    emit x->editingFinished();
    EXPECT_EQ(xs, (std::vector<double>{10, 20, 34, 40}));
}

TEST_F(PropertiesPanelTest, APolylinesVerticesAreSteppedThroughAndEdited) {
    // Adds a polyline with the points (10,0), (20,5), (30,10) and (40,15). The local pointer goes
    // out of scope on return, leaving the caller with the id alone.
    auto polyline = [this] {
        OdDbPolylinePtr made = OdDbPolyline::createObject();
        for (int i = 0; i < 4; ++i)
            made->addVertexAt(static_cast<unsigned>(i), OdGePoint2d(10.0 * (i + 1), 5.0 * i));
        return Add(made.get());
    };
    const OdDbObjectId first = polyline(), second = polyline();
    const std::string selectorName = CFxString(CFxPropertyType::kVertexGUID).toUtf8();
    const std::string xName = CFxString(CFxPropertyType::kVertexXGUID).toUtf8();

    // Two polylines: no vertex rows.
    Show({first, second});
    EXPECT_FALSE(Editor(selectorName.c_str()));
    EXPECT_FALSE(Editor(xName.c_str()));
    document->GetFxSelectionSet()->Clear();

    Show({first});
    auto* selector = Editor<QComboBox>(selectorName.c_str());
    auto* x = Editor<CDeZurerevoziWindowLineEdit>(xName.c_str());
    ASSERT_TRUE(selector && x);
    EXPECT_EQ(selector->count(), 4);
    EXPECT_EQ(selector->itemText(0).toStdString(), "1");
    EXPECT_EQ(selector->itemText(3).toStdString(), "4");
    selector->setCurrentIndex(2);
    EXPECT_EQ(x->text().toStdString(), "30");
    x->setText(QStringLiteral("33"));
    emit x->editingFinished();
    // Read from the drawing, which shows that the third x alone has changed from 30 to 33.
    const OdDbPolylinePtr edited = OdDbPolyline::cast(first.safeOpenObject());
    std::vector<double> xs;
    for (unsigned i = 0; i < edited->numVerts(); ++i) {
        OdGePoint2d p;
        edited->getPointAt(i, p);
        xs.push_back(p.x);
    }
    EXPECT_EQ(xs, (std::vector<double>{10, 20, 33, 40}));

    // Refreshed for the same polyline the chooser stays on its vertex; for another it starts at
    // the first.
    palette.Update();
    EXPECT_EQ(Editor<QComboBox>(selectorName.c_str())->currentText().toStdString(), "3");
    document->GetFxSelectionSet()->Clear();
    // The polyline shown before was on vertex 3; this one has the same number of vertices, so the
    // reset to 1 comes from its being another object.
    Show({second});
    EXPECT_EQ(Editor<QComboBox>(selectorName.c_str())->currentText().toStdString(), "1");
}

// A polyline of a million vertices: its chooser numbers every vertex, and the last one is shown
// and edited as the first is.
TEST_F(PropertiesPanelTest, AMillionVerticesAreNumberedAndTheLastIsEdited) {
    constexpr int kVertices = 1000000;
    OdDbPolylinePtr made = OdDbPolyline::createObject();
    for (int i = 0; i < kVertices; ++i)
        made->addVertexAt(static_cast<unsigned>(i), OdGePoint2d(i, 0));
    const OdDbObjectId id = Add(made.get());
    // Lets go of the local reference, as returning from Line does, so the polyline is no longer
    // held by the test when the palette opens it.
    made.release();
    const std::string selectorName = CFxString(CFxPropertyType::kVertexGUID).toUtf8();
    const std::string xName = CFxString(CFxPropertyType::kVertexXGUID).toUtf8();
    Show({id});
    auto* selector = Editor<QComboBox>(selectorName.c_str());
    auto* x = Editor<CDeZurerevoziWindowLineEdit>(xName.c_str());
    ASSERT_TRUE(selector && x);
    EXPECT_EQ(selector->count(), kVertices);
    // Entries count from 1 and positions from 0, so position 999999 reads 1000000. Each vertex's x
    // equals its position, which is why the x shown for it below is 999999.
    EXPECT_EQ(selector->itemText(kVertices - 1).toStdString(), "1000000");
    EXPECT_EQ(selector->currentText().toStdString(), "1");
    selector->setCurrentIndex(kVertices - 1);
    EXPECT_EQ(x->text().toStdString(), "999999");
    // All other vertices have an x of 0 or more, so -5 cannot be mistaken for a neighbour's value.
    x->setText(QStringLiteral("-5"));
    emit x->editingFinished();
    OdGePoint2d last;
    OdDbPolyline::cast(id.safeOpenObject())->getPointAt(kVertices - 1, last);
    EXPECT_EQ(last.x, -5);
}

TEST_F(PropertiesPanelTest, OwnEditorsListTheirChoicesAndWriteTheChosenOne) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString("Walls"));
    // Added before Show, so the layer is in the drawing when the palette is built.
    OdDbSymbolTable::cast(drawing->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
    const std::vector<OdDbObjectId> lines = {Line(1), Line(2)};
    Show(lines);
    auto* layers = qobject_cast<CFxQtLayerComboBox*>(
        palette.FindEditor(CFxString(CFxPropertyType::kLayerGUID).toQString()));
    auto* colors = qobject_cast<CFxQtPropertyColorComboBox*>(
        palette.FindEditor(CFxString(CFxPropertyType::kColorGUID).toQString()));
    auto* weights = qobject_cast<CFxQtStandardLineWeightCombobox*>(
        palette.FindEditor(CFxString(CFxPropertyType::kLineweightGUID).toQString()));
    ASSERT_TRUE(layers && colors && weights);
    // The vector names the base class because the three pointers have different types, from which
    // a bare list could not deduce one. Update fills each list and its current entry from the
    // objects before the texts are checked.
    for (CFxQtObjectPropertyComboBox* combo :
         std::vector<CFxQtObjectPropertyComboBox*>{layers, colors, weights})
        combo->Update();
    EXPECT_EQ(layers->currentText().toStdString(), "0");
    EXPECT_NE(layers->findText(QStringLiteral("Walls")), -1);
    EXPECT_EQ(colors->currentText().toStdString(), "ByLayer");
    EXPECT_EQ(weights->currentText().toStdString(), "ByLayer");

    // The entries are found by text, so the test does not rest on their positions in the lists.
    layers->ApplyChoice(layers->findText(QStringLiteral("Walls")));
    colors->ApplyChoice(colors->findText(QStringLiteral("Red")));
    weights->ApplyChoice(weights->findText(QStringLiteral("0.25 mm")));
    for (const OdDbObjectId& id : lines) {
        const OdDbEntityPtr entity = OdDbEntity::cast(id.safeOpenObject());
        EXPECT_EQ(entity->layer().toUtf8(), "Walls");
        // Colour index 1 is red. The lineweight is stored in hundredths of a millimetre, so 0.25
        // mm reads back as 25.
        EXPECT_EQ(entity->colorIndex(), 1);
        EXPECT_EQ(static_cast<int>(entity->lineWeight()), 25);
    }
    layers->Update();
    EXPECT_EQ(layers->currentText().toStdString(), "Walls");

    // Objects that differ show the varies entry, which writes nothing when chosen.
    {
        // Changed past the palette. The block ends the pointer's life, so the object is released
        // before the combo boxes read it. Colour index 256 is ByLayer, which leaves the first line
        // on layer 0 and ByLayer and the second on Walls and red.
        OdDbEntityPtr first = OdDbEntity::cast(lines.front().safeOpenObject(OdDb::kForWrite));
        first->setLayer(OdString("0"));
        first->setColorIndex(256);
    }
    for (CFxQtObjectPropertyComboBox* combo : std::vector<CFxQtObjectPropertyComboBox*>{layers, colors}) {
        combo->Update();
        EXPECT_EQ(combo->currentText().toStdString(), "*VARIES*");
        EXPECT_EQ(combo->currentIndex(), combo->count() - 1);
        // Chooses the varies entry itself; the layers and the colour read below must still differ.
        combo->ApplyChoice(combo->currentIndex());
    }
    weights->Update();
    EXPECT_EQ(weights->currentText().toStdString(), "0.25 mm") << "the same for both";
    EXPECT_EQ(OdDbEntity::cast(lines.front().safeOpenObject())->layer().toUtf8(), "0");
    EXPECT_EQ(OdDbEntity::cast(lines.back().safeOpenObject())->layer().toUtf8(), "Walls");
    EXPECT_EQ(OdDbEntity::cast(lines.back().safeOpenObject())->colorIndex(), 1);

    // A true colour is an entry of its own, named by its parts, and the tip shows it whole.
    OdCmColor orange;
    // Has no colour index of its own, so it cannot appear under one of the named entries.
    orange.setRGB(255, 128, 0);
    OdDbEntity::cast(lines.front().safeOpenObject(OdDb::kForWrite))->setColor(orange);
    document->GetFxSelectionSet()->Clear();
    Show({lines.front()});
    colors = qobject_cast<CFxQtPropertyColorComboBox*>(
        palette.FindEditor(CFxString(CFxPropertyType::kColorGUID).toQString()));
    ASSERT_TRUE(colors);
    colors->Update();
    EXPECT_EQ(colors->currentText().toStdString(), "255,128,0");
    EXPECT_EQ(colors->toolTip().toStdString(), "255,128,0");
}

TEST_F(PropertiesPanelTest, OwnEditorsActOnTheChosenClassOnly) {
    const OdDbObjectId line = Line(1);
    const OdDbObjectId circle = Circle(2);
    Show({line, circle});
    // Looks the editor up on each call, so the checks after the class filter's change see the
    // editor of the panel as it is then.
    auto layerEditor = [this] {
        return qobject_cast<CFxQtLayerComboBox*>(
            palette.FindEditor(CFxString(CFxPropertyType::kLayerGUID).toQString()));
    };
    ASSERT_TRUE(layerEditor());
    // An empty list stands for the whole selection; once a class is chosen, the editor is given
    // the ids of that class by name.
    EXPECT_TRUE(layerEditor()->GetWatchedIds().empty());
    // The filter's entries carry the number of objects of the class, so the text matches only with
    // a single circle selected.
    palette.ClassFilter()->setCurrentIndex(palette.ClassFilter()->findText(QStringLiteral("Circle (1)")));
    palette.Update();
    ASSERT_TRUE(layerEditor());
    EXPECT_EQ(layerEditor()->GetWatchedIds(), (std::vector<OdDbObjectId>{circle}));
}

TEST_F(PropertiesPanelTest, TheShownViewportsSizeAndCentreChangeInPlace) {
    // Nothing is selected, so the palette shows the viewport, and the first shown id below is that
    // of the viewport's record.
    palette.RefreshProperties();
    const std::string widthName = CFxString(CFxPropertyType::kWidthGUID).toUtf8();
    QLineEdit* width = Editor<QLineEdit>(widthName.c_str());
    ASSERT_TRUE(width);
    const OdDbObjectId viewport = palette.ShownIds().front();
    // Changed in the drawing and not through the editor, as another command would do it.
    OdDbViewportTableRecord::cast(viewport.safeOpenObject(OdDb::kForWrite))->setWidth(40.0);
    // The same editor shows the new width, and the palette needs no rebuild.
    EXPECT_EQ(Editor<QLineEdit>(widthName.c_str()), width);
    EXPECT_EQ(width->text().toStdString(), "40.0000");
    // Unlike the writes to entities in the tests above, this change leaves the palette valid: the
    // value was put into the editor already there.
    EXPECT_TRUE(palette.IsValid());
}

TEST_F(PropertiesPanelTest, TypedTextsReadByKind) {
    // An empty result stands for a text that does not read. For kind 4, "4.2" is refused and not
    // cut to 4; for kind 5, a name becomes its colour index, so red gives 1, while 300 is past the
    // last index. Kinds 1 and 6 refuse even a plain "1".
    const struct {
        const char* text;
        int kind;
        int type;
        const char* value;
    } rows[] = {{"2.5", 2, CFxVariant::kReal, "2.5"},  {"1/2", 0, CFxVariant::kReal, "0.5"},
                {"x", 2, CFxVariant::kEmpty, ""},      {"hello", 3, CFxVariant::kString, "hello"},
                {"42", 4, CFxVariant::kInteger, "42"}, {"4.2", 4, CFxVariant::kEmpty, ""},
                {"red", 5, CFxVariant::kColor, "1"},   {"300", 5, CFxVariant::kEmpty, ""},
                {"1", 6, CFxVariant::kEmpty, ""},      {"1", 1, CFxVariant::kEmpty, ""}};
    for (const auto& row : rows) {
        const CFxVariant value = ParseTypedValue(QString::fromUtf8(row.text), row.kind);
        EXPECT_EQ(value.GetType(), row.type) << row.text << " " << row.kind;
        // For a refused text the value reads as an empty string, so one comparison serves both
        // outcomes.
        EXPECT_EQ(value.GetString().toUtf8(), row.value) << row.text << " " << row.kind;
    }
}
