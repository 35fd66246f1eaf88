#include "FilingFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDictionary.h"
#include "OdDbEvalExpr.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdFileStreamBuf.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <unistd.h>

// Every object kind and the header survive a write and a read, in each format.
TEST_F(FilingTest, EveryObjectKindSurvivesEachFormat) {
    buildRichDrawing();
    const struct {
        OdDb::SaveType type;
        OdDb::DwgVersion version;
        const char* name;
    } cases[] = {
        {OdDb::kDxf, OdDb::vAC24, "DXF 2010"},   {OdDb::kDxf, OdDb::vAC15, "DXF 2000"},
        {OdDb::kDxb, OdDb::vAC24, "binary DXF"}, {OdDb::kDwg, OdDb::vAC24, "DWG 2010"},
        {OdDb::kDwg, OdDb::vAC15, "DWG 2000"},
    };
    for (const auto& c : cases) {
        OdDbDatabasePtr copy = read(write(db, c.type, c.version));
        expectSameDrawing(db, copy, c.name);
        EXPECT_EQ(copy->originalFileVersion(), c.version) << c.name;
        // Writing what was read gives the same file again.
        std::string once = write(copy, c.type, c.version);
        std::string twice = write(read(once), c.type, c.version);
        size_t at = 0;
        while (at < once.size() && at < twice.size() && once[at] == twice[at])
            ++at;
        EXPECT_TRUE(once == twice) << c.name << ": files differ at byte " << at << ": "
                                   << once.substr(at > 80 ? at - 80 : 0, 160);
    }
}

TEST_F(FilingTest, ThumbnailTravelsInDrawingFilesOnly) {
    OdBinaryData bitmap;
    for (int i = 0; i < 1000; ++i)
        bitmap.push_back(static_cast<OdUInt8>(i * 7));
    db->setThumbnailBitmap(bitmap);
    EXPECT_EQ(read(write(db, OdDb::kDwg))->thumbnailBitmap().size(), 0u) << "only when asked";
    OdFlatMemStreamPtr out = OdFlatMemStream::createNew();
    db->writeFile(out, OdDb::kDwg, OdDb::vAC18, true);
    std::string bytes(reinterpret_cast<const char*>(out->data()), static_cast<size_t>(out->length()));
    EXPECT_EQ(bytes.substr(0, 6), "AC1018");
    EXPECT_TRUE(read(bytes)->thumbnailBitmap() == bitmap);
    out = OdFlatMemStream::createNew();
    db->writeFile(out, OdDb::kDxf, OdDb::vAC18, true);
    std::string dxfBytes(reinterpret_cast<const char*>(out->data()), static_cast<size_t>(out->length()));
    EXPECT_EQ(read(dxfBytes)->thumbnailBitmap().size(), 0u);
}

// A drawing that was read has no undo of its own and records the changes made to it.
TEST_F(FilingTest, ReadDrawingUndoesItsChanges) {
    buildRichDrawing();
    OdDbDatabasePtr d = read(write(db, OdDb::kDwg));
    EXPECT_FALSE(d->hasUndo());
    OdDbObjectId lineId = d->getOdDbObjectId(modelLineId.getHandle());
    d->startUndoRecord();
    open<OdDbLine>(lineId, OdDb::kForWrite)->setColorIndex(6);
    d->setLTSCALE(9.0);
    d->startUndoRecord();
    d->undo();
    EXPECT_EQ(open<OdDbLine>(lineId)->colorIndex(), 1);
    EXPECT_EQ(d->getLTSCALE(), 2.5);
}

// A file on disk large enough to be read in place, its passed pages given back on the way,
// reads as the same drawing as its bytes read from memory, in text and binary DXF.
TEST_F(FilingTest, LargeFileOnDiskReadsAsFromMemory) {
    OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite);
    for (int i = 0; i < 70000; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, -i, 0.5));
        line->setEndPoint(OdGePoint3d(i + 0.25, i * 2.0, 0));
        model->appendOdDbEntity(line);
    }
    model.release();
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDxb}) {
        SCOPED_TRACE(type == OdDb::kDxf ? "DXF" : "binary DXF");
        const std::string bytes = write(db, type);
        ASSERT_GT(bytes.size(), 8u << 20) << "large enough to be read in place";
        char path[] = "/tmp/fx-large-XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
        OdFileStreamBufPtr file = OdFileStreamBuf::createObject();
        ASSERT_TRUE(file->open(OdString(path), Oda::kFileRead, Oda::kOpenExisting));
        OdDbDatabasePtr fromDisk = services.readFile(file.get());
        EXPECT_EQ(file->tell(), bytes.size()) << "the stream stands at the end, as after a copy";
        file.release();
        std::remove(path);
        expectSameDrawing(read(bytes), fromDisk, "from disk");
    }
}

// Line weight and hyperlink are stored with every entity and travel in each format; a line
// weight that is none of the standard ones reads as by layer.
TEST_F(FilingTest, LineWeightAndHyperlinkTravelWithTheEntity) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    const OdDbObjectId id =
        open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(line);
    line->setLineWeight(OdDb::kLnWt050);
    line->setHyperlink(OdString("https://example.org/a b"));
    line.release();
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDxb, OdDb::kDwg}) {
        OdDbDatabasePtr copy = read(write(db, type));
        OdDbLinePtr back = open<OdDbLine>(copy->getOdDbObjectId(id.getHandle()));
        EXPECT_EQ(back->lineWeight(), OdDb::kLnWt050) << type;
        EXPECT_EQ(back->hyperlink(), OdString("https://example.org/a b")) << type;
    }
    const std::string dxf = write(db, OdDb::kDxf);
    EXPECT_NE(dxf.find("PE_URL"), std::string::npos) << "where other programs look for it";
    const std::regex weight("370\r?\n *50\r?\n");
    ASSERT_TRUE(std::regex_search(dxf, weight));
    OdDbDatabasePtr odd = read(std::regex_replace(dxf, weight, "370\n    17\n"));
    EXPECT_EQ(open<OdDbLine>(odd->getOdDbObjectId(id.getHandle()))->lineWeight(), OdDb::kLnWtByLayer);
}

// A hidden entity is filed with group 60 = 1 and read back hidden in each format; a shown one
// writes no group 60, and a hidden entity's hiding is undone like any other change.
TEST_F(FilingTest, HiddenEntityStaysHiddenInEachFormatAndIsUndone) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    const OdDbObjectId id =
        open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(line);
    line.release();
    // Groups 60 of a drawing file with the value pattern.
    const auto groups60 = [](const std::string& dxf, const std::string& value) {
        const std::regex group("\n *60\r?\n *" + value + "\r?\n");
        return std::distance(std::sregex_iterator(dxf.begin(), dxf.end(), group), std::sregex_iterator());
    };
    const std::string shown = write(db, OdDb::kDxf);
    db->startUndoRecord();
    open<OdDbLine>(id, OdDb::kForWrite)->setVisibility(OdDb::kInvisible);
    const std::string hidden = write(db, OdDb::kDxf);
    EXPECT_EQ(groups60(hidden, "-?[0-9]+"), groups60(shown, "-?[0-9]+") + 1) << "a shown line writes none";
    EXPECT_EQ(groups60(hidden, "1"), groups60(shown, "1") + 1);
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDxb, OdDb::kDwg}) {
        OdDbDatabasePtr copy = read(write(db, type));
        EXPECT_EQ(open<OdDbLine>(copy->getOdDbObjectId(id.getHandle()))->visibility(), OdDb::kInvisible)
            << type;
    }
    db->undo();
    EXPECT_EQ(open<OdDbLine>(id)->visibility(), OdDb::kVisible);
}

// Changing the address keeps what else the hyperlink's application stores; an empty address
// removes the hyperlink.
TEST_F(FilingTest, HyperlinkKeepsItsOtherDataAndCanBeRemoved) {
    OdDbLinePtr line = OdDbLine::createObject();
    open<OdDbBlockTableRecord>(db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(line);
    EXPECT_EQ(line->hyperlink(), OdString());
    line->setHyperlink(OdString());
    EXPECT_TRUE(line->xData().isNull()) << "removing none adds nothing";
    line->setHyperlink(OdString("first"));
    OdResBufPtr data = line->xData(OdString("PE_URL"));
    data->next()->setNext(OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString("description")));
    line->setXData(data);
    line->setHyperlink(OdString("second"));
    data = line->xData(OdString("PE_URL"));
    EXPECT_EQ(data->next()->getString(), OdString("second"));
    ASSERT_TRUE(data->next()->next());
    EXPECT_EQ(data->next()->next()->getString(), OdString("description"));
    line->setHyperlink(OdString());
    EXPECT_EQ(line->hyperlink(), OdString());
    EXPECT_TRUE(line->xData(OdString("PE_URL")).isNull());
}

// An expression node keeps its id and its last value through the object filing path (files,
// undo and group access share it), whatever kind the value is.
TEST_F(FilingTest, ExpressionNodeKeepsItsIdAndValue) {
    const OdResBufPtr values[] = {OdResBuf::newRb(40, 2.5), OdResBuf::newRb(90, OdInt32(11)),
                                  OdResBuf::newRb(1, "text"), OdResBufPtr()};
    for (const OdResBufPtr& value : values) {
        OdDbEvalExprPtr node = OdDbEvalExpr::createObject();
        node->setNodeId(7);
        node->setValue(value);
        OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createNew(db);
        node->dxfOut(filer);
        filer->rewind();
        OdDbEvalExprPtr copy = OdDbEvalExpr::createObject();
        ASSERT_EQ(copy->dxfIn(filer), eOk);
        EXPECT_EQ(copy->nodeId(), 7);
        EXPECT_EQ(canonicalGroups(copy), canonicalGroups(node));
        EXPECT_EQ(copy->value().isNull(), value.isNull());
    }
}

// A dimension style keeps its variables, colours and arrow block through a file.
TEST_F(FilingTest, DimensionStyleVariablesSurviveAFile) {
    OdDbBlockTableRecordPtr arrow = OdDbBlockTableRecord::createObject();
    arrow->setName(OdString("_DOT"));
    const OdDbObjectId arrowId = open<OdDbSymbolTable>(db->getBlockTableId(), OdDb::kForWrite)->add(arrow);
    OdDbDimStyleTableRecordPtr style = open<OdDbDimStyleTableRecord>(db->getDIMSTYLE(), OdDb::kForWrite);
    style->setDimscale(2.5);
    style->setDimclrd(OdCmColor(1));
    style->setDimblk(arrowId);
    style->setDimtmove(1);
    style->setDimpost(OdString("<> mm"));
    style.release();
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        SCOPED_TRACE(type == OdDb::kDxf ? "DXF" : "DWG");
        OdDbDatabasePtr copy;
        try {
            copy = read(write(db, type));
        } catch (const OdError& error) {
            FAIL() << "filing failed: " << error.code();
        }
        OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(copy->getDIMSTYLE().openObject());
        ASSERT_FALSE(style.isNull());
        EXPECT_DOUBLE_EQ(style->dimscale(), 2.5);
        EXPECT_EQ(style->dimclrd().colorIndex(), 1);
        OdDbBlockTableRecordPtr dot = OdDbBlockTableRecord::cast(style->dimblk().openObject());
        ASSERT_FALSE(dot.isNull());
        EXPECT_EQ(dot->getName(), OdString("_DOT"));
        EXPECT_EQ(style->dimtmove(), 1);
        EXPECT_EQ(style->dimpost(), OdString("<> mm"));
        OdDbSymbolTableRecordPtr text = OdDbSymbolTableRecord::cast(style->dimtxsty().openObject());
        ASSERT_FALSE(text.isNull()) << "the text style of the dimension style";
        EXPECT_EQ(text->getName(), OdString("Standard"));
    }
}

namespace {

// A sheet of its own block, as the sheet tabs make one.
OdDbObjectId AddSheet(OdDbDatabase* db, const OdString& name, const OdString& blockName) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(blockName);
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    const OdDbObjectId blockId = blocks->add(block);
    OdDbLayoutPtr layout = OdDbLayout::createObject();
    layout->setLayoutName(name);
    layout->setTabOrder(2);
    layout->setBlockTableRecordId(blockId);
    OdDbDictionaryPtr layouts =
        OdDbDictionary::cast(db->getLayoutDictionaryId().safeOpenObject(OdDb::kForWrite));
    const OdDbObjectId layoutId = layouts->setAt(name, layout);
    block->setLayoutId(layoutId);
    return layoutId;
}

// The kinds of the entities of each layout's block, "name: KIND KIND" sorted.
std::vector<std::string> SheetContents(OdDbDatabase* db) {
    std::vector<std::string> contents;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().safeOpenObject());
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
        std::string line = layout->getLayoutName().toUtf8() + ":";
        OdDbBlockTableRecordPtr block =
            OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().safeOpenObject());
        for (const OdDbObjectId& id : block->entityIds())
            line += " " + id.safeOpenObject()->dxfName().toUtf8();
        contents.push_back(line);
    }
    std::sort(contents.begin(), contents.end());
    return contents;
}

std::string ActiveLayoutName(OdDbDatabase* db) {
    return OdDbLayout::cast(db->currentLayoutId().safeOpenObject())->getLayoutName().toUtf8();
}

} // namespace

// Each sheet's objects come back on that sheet whichever layout was active at the save, and the
// active layout stays active, in DXF and in drawing files; the sheets' names do not matter.
TEST_F(FilingTest, EachSheetKeepsItsObjectsWhicheverLayoutIsActive) {
    const OdString first = OdString(u"Plan #1 \u00fc"), second = OdString(u"Sheet0");
    OdDbLayout::cast(db->findLayoutNamed(OdString("Layout1")).safeOpenObject(OdDb::kForWrite))
        ->setLayoutName(first);
    const OdDbObjectId secondId = AddSheet(db, second, OdString("*Paper_Space0"));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(2.0);
    OdDbBlockTableRecord::cast(db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(circle);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(8.0, 6.0, 0.0));
    OdDbBlockTableRecord::cast(
        open<OdDbLayout>(secondId)->getBlockTableRecordId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(line);
    const std::vector<std::string> expected = {"Model:", "Plan #1 \xc3\xbc: CIRCLE", "Sheet0: LINE"};

    for (const char* active : {"Sheet0", "Plan #1 \xc3\xbc", "Sheet0", "Model"}) {
        db->setCurrentLayout(OdString(active));
        for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
            SCOPED_TRACE(std::string(active) + (type == OdDb::kDxf ? " DXF" : " DWG"));
            OdDbDatabasePtr copy = read(write(db, type));
            EXPECT_EQ(SheetContents(copy), expected);
            EXPECT_EQ(ActiveLayoutName(copy), active);
            // Saved again from what was read, nothing moves either.
            EXPECT_EQ(SheetContents(read(write(copy, type))), expected);
        }
    }
    // Only the files trade the blocks' names: the drawing keeps its own.
    EXPECT_EQ(SheetContents(db), expected);
    EXPECT_EQ(
        open<OdDbBlockTableRecord>(open<OdDbLayout>(db->findLayoutNamed(first))->getBlockTableRecordId())
            ->getName(),
        OdString("*Paper_Space"));
}
