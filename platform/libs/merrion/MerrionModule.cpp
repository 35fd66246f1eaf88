// Command module for the drawing commands: its commands live in the command group "MERRION".
// HELP opens the help file; LINE draws lines (MerrionLine.cpp); PLINE draws polylines
// (MerrionPline.cpp); SHEET_CONTROL works on the sheets, and MODELMODE and SHEETMODE switch a
// sheet between its viewports and its paper (MerrionSheets.cpp); CIRCLE draws circles and ZOOM
// zooms the current view (MerrionCircleZoom.cpp); ERASE erases the objects the user selects
// (MerrionErase.cpp); OLEOPEN opens a picked OLE object in its server application
// (MerrionOleOpen.cpp); SETVAR asks for a variable's name, then for its new value; EXPLODE breaks
// an object into the objects it is made of; U and REDO take back the drawing's newest step and
// bring back the last one taken back. The document commands (initialising a document, opening,
// creating, saving, closing and switching drawings, quitting) are carried out by the program,
// which owns the documents; so are LOADSCRIPT and SCRIPT, which run script files, LOADEXT, which
// loads extensions, PROFILE, which works on the program's profiles, and CLEANSCREEN, which
// switches the main window's clean screen (only the command window) on or off.

#include "FxCommandModule.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbLayout.h"
#include "OdDbObjectIterator.h"
#include "OdEdCancel.h"
#include "OdEdUserIO.h"

// The program's kernel entry points; weak, so that the module also loads into a host without them.
extern "C" void FxModuleRunSetVar(OdEdCommandContext* context, const OdString& name) __attribute__((weak));
extern "C" void FxModuleOpenHelp(const OdString& topic) __attribute__((weak));
extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));
extern "C" void FxModuleRunDocumentCommand(OdEdCommandContext* context, const OdString& name)
    __attribute__((weak));
extern "C" void FxModuleRunProfileCommand(OdEdCommandContext* context) __attribute__((weak));
extern "C" void FxModuleToggleCleanScreen() __attribute__((weak));

namespace merrion {
// The drawing a command works in; a command without one is cancelled.
OdDbDatabase* drawingOf(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
    if (!db)
        throw OdEdCancel();
    return db;
}

// The block new entities go into: model space on the Model tab and while a sheet is worked through
// one of its viewports, else the sheet's paper.
OdDbObjectId currentSpaceId(OdDbDatabase* db) {
    if (db->getTILEMODE())
        return db->getModelSpaceId();
    OdDbLayoutPtr sheet = OdDbLayout::cast(db->currentLayoutId().openObject());
    if (!sheet.isNull() && !sheet->activeModelViewport().isNull())
        return db->getModelSpaceId();
    return db->getActiveLayoutBTRId();
}
} // namespace merrion

namespace {

// Flags of the maker's commands beyond the SDK's own.
constexpr OdInt32 kRunsWithoutDocument = 0x40000000;
constexpr OdInt32 kDocumentInitializing = static_cast<OdInt32>(0x80000000u);
// Neither the name nor the prompts and answers are echoed: the shell switches drawings with it
// (window activation, Ctrl+Tab, the Window menu, a closed drawing's successor), which is no
// command of the user's to keep in the history.
constexpr OdInt32 kSilent = 0x10000000;

void printLine(const char16_t* text) {
    if (FxModulePrintLine)
        FxModulePrintLine(OdString(text));
}

void help(OdEdCommandContext*) {
    if (FxModuleOpenHelp)
        FxModuleOpenHelp(OdString());
}

void setvar(OdEdCommandContext* context) {
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (!io || !FxModuleRunSetVar)
        throw OdEdCancel();
    const OdString name = io->getString(OdString(u"Enter variable name: "), OdEdUserIO::kInpThrowEmpty);
    FxModuleRunSetVar(context, name);
}

using merrion::currentSpaceId;
using merrion::drawingOf;

// The newest entity of the current space: the object the command works on until objects can
// be selected.
OdDbObjectId newestEntity(OdDbBlockTableRecord* space) {
    OdDbObjectId newest;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        newest = it->objectId();
    return newest;
}

// The object's parts go into its space in its place. Parts that come without a layer take the
// object's layer, colour and line type.
void explode(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(currentSpaceId(db).openObject(OdDb::kForWrite));
    if (space.isNull())
        throw OdEdCancel();
    OdDbEntityPtr entity = OdDbEntity::cast(newestEntity(space).openObject(OdDb::kForWrite));
    if (entity.isNull()) {
        printLine(u"No object to explode.");
        return;
    }
    OdRxObjectPtrArray parts;
    if (entity->explode(parts) != eOk) {
        printLine(u"1 object could not be exploded.");
        return;
    }
    for (unsigned i = 0; i < parts.size(); ++i) {
        OdDbEntityPtr part = OdDbEntity::cast(parts[i].get());
        if (part.isNull())
            continue;
        if (part->layerId().isNull())
            part->setPropertiesFrom(entity);
        space->appendOdDbEntity(part);
    }
    entity->erase();
}

// Both run without an undo group of their own: one would close the step they take back and drop
// what can be redone.
void undo(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    if (!db->hasUndo()) {
        printLine(u"Nothing to undo");
        return;
    }
    db->undo();
}

void redo(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    if (!db->hasRedo()) {
        printLine(u"Nothing to redo");
        return;
    }
    db->redo();
}

// PROFILE works on the program's profiles, which the program keeps.
void profile(OdEdCommandContext* context) {
    if (!FxModuleRunProfileCommand)
        throw OdEdCancel();
    FxModuleRunProfileCommand(context);
}

void cleanScreen(OdEdCommandContext*) {
    if (FxModuleToggleCleanScreen)
        FxModuleToggleCleanScreen();
}

template <const char16_t* Name> void documentCommand(OdEdCommandContext* context) {
    if (!FxModuleRunDocumentCommand)
        throw OdEdCancel();
    FxModuleRunDocumentCommand(context, OdString(Name));
}

constexpr char16_t kDocInit[] = u"DOCINIT";
constexpr char16_t kOpen[] = u"OPEN";
constexpr char16_t kNew[] = u"NEW";
constexpr char16_t kQSave[] = u"QSAVE";
constexpr char16_t kSave[] = u"SAVE";
constexpr char16_t kSaveAs[] = u"SAVEAS";
constexpr char16_t kClose[] = u"CLOSE";
constexpr char16_t kQuit[] = u"QUIT";
constexpr char16_t kExit[] = u"EXIT";
constexpr char16_t kSetActiveDocument[] = u"SETACTIVEDOCUMENT";
constexpr char16_t kLoadScript[] = u"LOADSCRIPT";
constexpr char16_t kScript[] = u"SCRIPT";
constexpr char16_t kLoadExt[] = u"LOADEXT";

} // namespace

namespace merrion {
void sheetControl(OdEdCommandContext* context); // MerrionSheets.cpp
void modelMode(OdEdCommandContext* context);    // MerrionSheets.cpp
void sheetMode(OdEdCommandContext* context);    // MerrionSheets.cpp
void line(OdEdCommandContext* context);         // MerrionLine.cpp
void pline(OdEdCommandContext* context);        // MerrionPline.cpp
void circle(OdEdCommandContext* context);       // MerrionCircleZoom.cpp
void zoom(OdEdCommandContext* context);         // MerrionCircleZoom.cpp
void pan(OdEdCommandContext* context);          // MerrionCircleZoom.cpp
void regen(OdEdCommandContext* context);        // MerrionCircleZoom.cpp
void insertBlock(OdEdCommandContext* context);  // MerrionDrops.cpp
void dropGeometry(OdEdCommandContext* context); // MerrionDrops.cpp
void erase(OdEdCommandContext* context);        // MerrionErase.cpp
void oleOpen(OdEdCommandContext* context);      // MerrionOleOpen.cpp
} // namespace merrion

FX_DEFINE_COMMAND_MODULE(
    Merrion, u"MERRION", {u"HELP", u"HELP", OdEdCommand::kTransparent, help},
    {u"SETVAR", u"SETVAR", OdEdCommand::kTransparent, setvar},
    {u"EXPLODE", u"EXPLODE", OdEdCommand::kModal, explode},
    {kDocInit, kDocInit, kDocumentInitializing | OdEdCommand::kNoHistory | OdEdCommand::kNoUndoMarker,
     documentCommand<kDocInit>},
    {kOpen, kOpen, kRunsWithoutDocument, documentCommand<kOpen>},
    {kNew, kNew, kRunsWithoutDocument, documentCommand<kNew>}, {kQSave, kQSave, 0, documentCommand<kQSave>},
    {kSaveAs, kSaveAs, 0, documentCommand<kSaveAs>}, {kClose, kClose, 0, documentCommand<kClose>},
    {kSave, kSave, 0, documentCommand<kSave>}, {kQuit, kQuit, kRunsWithoutDocument, documentCommand<kQuit>},
    {kExit, kExit, kRunsWithoutDocument, documentCommand<kExit>},
    {kSetActiveDocument, kSetActiveDocument, kSilent, documentCommand<kSetActiveDocument>},
    {u"U", u"U", OdEdCommand::kNoUndoMarker, undo}, {u"REDO", u"REDO", OdEdCommand::kNoUndoMarker, redo},
    {kLoadScript, kLoadScript, 0, documentCommand<kLoadScript>},
    {kScript, kScript, 0, documentCommand<kScript>}, {kLoadExt, kLoadExt, 0, documentCommand<kLoadExt>},
    {u"SHEET_CONTROL", u"SHEET_CONTROL", OdEdCommand::kModal, merrion::sheetControl},
    {u"MODELMODE", u"MODELMODE", OdEdCommand::kModal, merrion::modelMode},
    {u"SHEETMODE", u"SHEETMODE", OdEdCommand::kModal, merrion::sheetMode},
    {u"PROFILE", u"PROFILE", kRunsWithoutDocument, profile},
    {u"CLEANSCREEN", u"CLEANSCREEN", kRunsWithoutDocument, cleanScreen},
    {u"LINE", u"LINE", OdEdCommand::kModal, merrion::line},
    {u"PLINE", u"PLINE", OdEdCommand::kModal, merrion::pline},
    {u"CIRCLE", u"CIRCLE", OdEdCommand::kModal, merrion::circle},
    {u"ZOOM", u"ZOOM", OdEdCommand::kTransparent, merrion::zoom},
    {u"PAN", u"PAN", OdEdCommand::kTransparent, merrion::pan},
    {u"REGEN", u"REGEN", OdEdCommand::kModal, merrion::regen},
    {u"-INSERTBLOCK", u"-INSERTBLOCK", OdEdCommand::kModal, merrion::insertBlock},
    {u"DROPGEOMETRY", u"DROPGEOMETRY", OdEdCommand::kModal, merrion::dropGeometry},
    {u"ERASE", u"ERASE", OdEdCommand::kModal | OdEdCommand::kUsePickset, merrion::erase},
    {u"OLEOPEN", u"OLEOPEN", OdEdCommand::kModal | OdEdCommand::kUsePickset, merrion::oleOpen})
