// Meshes, multiple inserts and the block begin and end objects in drawing files: meshes come back
// with their vertices and faces, a multiple insert with its grid, a reference made before it was
// in the drawing with its attributes, and the begin and end objects give BLOCK and ENDBLK their
// handles.

#include "FilingFixture.h"

#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbMInsertBlock.h"
#include "OdDbObjectIterator.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbSymbolTable.h"

#include <algorithm>

namespace {

// Whether the file's lines, trimmed, hold the three lines one after the other.
bool hasLines(const std::string& file, const std::vector<std::string>& wanted) {
    // Trimming also copes with an empty or blank line: find_first_not_of gives npos, so the first
    // erase clears the line, and the second starts at npos + 1, which is 0.
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < file.size()) {
        size_t end = file.find('\n', at);
        // A last line without a newline runs to the end of the file, and the step to end + 1 then
        // ends the loop.
        if (end == std::string::npos)
            end = file.size();
        std::string line = file.substr(at, end - at);
        line.erase(0, line.find_first_not_of(" \r"));
        line.erase(line.find_last_not_of(" \r") + 1);
        lines.push_back(line);
        at = end + 1;
    }
    // The wanted lines must follow each other directly, so a handle matches only where its 5 group
    // comes straight after the kind's name.
    return std::search(lines.begin(), lines.end(), wanted.begin(), wanted.end()) != lines.end();
}

// Holds the model space open for writing from SetUp on. Each test releases it, and whatever else
// it still has open, before writing the drawing out.
class MeshAndGridFilingTest : public FilingTest {
protected:
    void SetUp() override {
        FilingTest::SetUp();
        model = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    }
    // The block holds exactly one line, so the segments a multiple insert of it gives count the
    // cells of its grid. The record is closed again on return, and a test that changes it opens it
    // anew by the id.
    OdDbObjectId AddBlock(const char* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        const OdDbObjectId id =
            OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(1, 0, 0));
        block->appendOdDbEntity(line);
        return id;
    }
    // The single entity of the class in the read drawing's model space.
    template <class T> OdSmartPtr<T> only(OdDbDatabase* read) {
        // Stops at the first match and gives a null pointer when there is none, so callers assert
        // the result before using it.
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(read->getModelSpaceId().safeOpenObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            if (OdSmartPtr<T> found = T::cast(it->objectId().openObject()))
                return found;
        return OdSmartPtr<T>();
    }
    OdDbBlockTableRecordPtr model;
};

TEST_F(MeshAndGridFilingTest, MeshesKeepTheirVerticesAndFaces) {
    OdDbPolyFaceMeshPtr faces = OdDbPolyFaceMesh::createObject();
    // This mesh joins the model space before it has vertices, while the grid below joins after
    // getting its own, so both orders of building are written and read.
    model->appendOdDbEntity(faces);
    for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(2, 2, 1)}) {
        OdDbPolyFaceMeshVertexPtr v = OdDbPolyFaceMeshVertex::createObject();
        v->setPosition(p);
        faces->appendVertex(v);
    }
    OdDbFaceRecordPtr face = OdDbFaceRecord::createObject();
    // Corner slots count from 0 but vertex numbers from 1, and a minus sign hides the edge that
    // starts at that corner. With 1, -2, 3 the edges 1-2 and 3-1 show and 2-3 does not, which
    // gives the two segments expected below.
    face->setVertexAt(0, 1);
    face->setVertexAt(1, -2);
    face->setVertexAt(2, 3);
    faces->appendFaceRecord(face);
    faces.release();
    face.release();

    OdDbPolygonMeshPtr grid = OdDbPolygonMesh::createObject();
    grid->setMSize(2);
    grid->setNSize(2);
    for (int i = 0; i < 4; ++i) {
        OdDbPolygonMeshVertexPtr v = OdDbPolygonMeshVertex::createObject();
        // Whole-number division and remainder give (0,0), (0,1), (1,0), (1,1): the N direction
        // runs fastest within each M row.
        v->setPosition(OdGePoint3d(i / 2, i % 2, 0));
        grid->appendVertex(v, OdDb::k3dControlVertex);
    }
    model->appendOdDbEntity(grid);
    grid.release();
    model.release();

    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        SCOPED_TRACE(type == OdDb::kDxf ? "DXF" : "DWG");
        OdDbDatabasePtr back = read(write(db, type));
        OdDbPolyFaceMeshPtr readFaces = only<OdDbPolyFaceMesh>(back);
        ASSERT_TRUE(readFaces);
        EXPECT_EQ(readFaces->numVertices(), 3);
        EXPECT_EQ(readFaces->numFaces(), 1);
        OdGeCurveSegments edges;
        readFaces->getCurveSegments(edges);
        EXPECT_EQ(edges.size(), 2u) << "the edge from corner 2 is hidden";
        OdDbPolygonMeshPtr readGrid = only<OdDbPolygonMesh>(back);
        ASSERT_TRUE(readGrid);
        EXPECT_EQ(readGrid->mSize(), 2);
        OdDbObjectIteratorPtr it = readGrid->vertexIterator();
        OdDbPolygonMeshVertexPtr first = OdDbPolygonMeshVertex::cast(it->objectId().openObject());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->vertexType(), OdDb::k3dControlVertex);
        // The list still holds the face mesh's two edges, so it is emptied for the count to be the
        // grid's alone.
        edges.clear();
        readGrid->getCurveSegments(edges);
        // An open 2 by 2 grid has two edges along M and two along N.
        EXPECT_EQ(edges.size(), 4u);
    }
}

TEST_F(MeshAndGridFilingTest, GridAndAttributesOfAReferenceMadeBeforeItWasInTheDrawing) {
    const OdDbObjectId door = AddBlock("DOOR");
    OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
    grid->setBlockTableRecord(door);
    grid->setColumns(3);
    grid->setRows(2);
    grid->setColumnSpacing(5.0);
    grid->setRowSpacing(4.0);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(OdString("NO"));
    attribute->setTextString(OdString("7"));
    // The grid has no place in the drawing yet, so its attribute gets no id here. Reading the
    // attribute back at the end shows that appending the grid took it along.
    EXPECT_TRUE(grid->appendAttribute(attribute).isNull()) << "waits for the reference";
    model->appendOdDbEntity(grid);
    grid.release();
    attribute.release();
    model.release();

    OdDbDatabasePtr back = read(write(db, OdDb::kDxf));
    OdDbMInsertBlockPtr readGrid = only<OdDbMInsertBlock>(back);
    ASSERT_TRUE(readGrid);
    EXPECT_EQ(readGrid->columns(), 3);
    EXPECT_EQ(readGrid->rows(), 2);
    EXPECT_EQ(readGrid->rowSpacing(), 4.0);
    OdGeCurveSegments lines;
    readGrid->getCurveSegments(lines);
    // 3 columns times 2 rows times the block's one line makes 6.
    EXPECT_EQ(lines.size(), 6u) << "one line of the block in each cell";
    OdDbObjectIteratorPtr it = readGrid->attributeIterator();
    // Checked before the iterator is used, since objectId needs a current attribute.
    ASSERT_FALSE(it->done());
    EXPECT_EQ(OdDbAttribute::cast(it->objectId().openObject())->textString(), OdString("7"));
    EXPECT_FALSE(readGrid->sequenceEndId().isNull());
}

TEST_F(MeshAndGridFilingTest, BlockBeginGivesTheRecordItsBasePointAndTheFileItsHandles) {
    const OdDbObjectId door = AddBlock("DOOR");
    model.release();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(door.safeOpenObject(OdDb::kForWrite));
    OdDbObjectPtr begin = block->openBlockBegin(OdDb::kForWrite);
    OdDbObjectPtr end = block->openBlockEnd();
    ASSERT_TRUE(OdDbBlockBegin::cast(begin));
    ASSERT_TRUE(OdDbBlockEnd::cast(end));
    // Opening the begin object again must lead to the same object, or the handle taken below might
    // not be the one written to the file.
    EXPECT_EQ(block->openBlockBegin()->objectId(), begin->objectId()) << "made once";
    EXPECT_EQ(begin->ownerId(), door);
    // The begin object's base point is the record's.
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew(db);
    // The base point is changed through the object's own groups: write them to memory, alter group
    // 10, read them back in. The record's origin must then follow.
    begin->dxfOutFields(groups);
    std::vector<OdDbDxfGroup> g = groups->groups();
    // The list is a copy, so the changed x reaches the filer only through setGroups. Only x is
    // touched, hence the origin (7, 0, 0).
    for (OdDbDxfGroup& group : g)
        if (group.code == 10)
            group.real[0] = 7.0;
    groups->setGroups(g);
    begin->dxfInFields(groups);
    EXPECT_EQ(block->origin(), OdGePoint3d(7, 0, 0));
    // Both handles are kept as text while the objects are still open, to be looked for in the file
    // after they are released.
    const std::string beginHandle = begin->objectId().getHandle().ascii().toUtf8();
    const std::string endHandle = end->objectId().getHandle().ascii().toUtf8();
    begin.release();
    end.release();
    block.release();

    const std::string dxf = write(db, OdDb::kDxf);
    EXPECT_TRUE(hasLines(dxf, {"BLOCK", "5", beginHandle}));
    EXPECT_TRUE(hasLines(dxf, {"ENDBLK", "5", endHandle}));
    OdDbDatabasePtr back = read(dxf);
    const OdDbObjectId readDoor =
        OdDbSymbolTable::cast(back->getBlockTableId().safeOpenObject())->getAt(OdString("DOOR"));
    // The new base point must also survive the file, not only show in the record in memory.
    EXPECT_EQ(OdDbBlockTableRecord::cast(readDoor.safeOpenObject())->origin(), OdGePoint3d(7, 0, 0));
}

} // namespace
