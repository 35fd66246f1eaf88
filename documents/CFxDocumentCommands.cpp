#include "CFxDocumentCommands.h"
#include "CFxScriptEngineImpl.h"

#include "CFxAppInfo.h"
#include "CFxApplications.h"
#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxExpressionParser.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxInputPointManager.h"
#include "CFxMainFrame.h"
#include "CFxMessageBox.h"
#include "CFxProfileManager.h"
#include "CFxScriptEngine.h"
#include "CFxScriptedAnswers.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "FxClause.h"
#include "FxCloseFailure.h"
#include "FxInputRefusal.h"
#include "FxOpenFailure.h"
#include "FxRunCommand.h"
#include "OdEdCancel.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QMetaObject>

#include <optional>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxDocumentCommands", text);
}

CFxDocumentManagerImpl& Manager() {
    CFxDocumentManagerImpl* manager = CFxDocumentManagerImpl::Instance();
    if (!manager)
        throw OdError(eNotInitializedYet);
    return *manager;
}

CFxDocument* DocumentOf(OdEdCommandContext* context) {
    auto* fx = dynamic_cast<CFxCommandContext*>(context);
    return fx ? fx->GetFxDocument() : nullptr;
}

CFxDatabase* DrawingOf(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db)
        throw OdEdCancel();
    return db;
}

// The message is plain text (it may hold a path); the command window reads HTML.
void Message(OdEdCommandContext* context, const QString& text) {
    const CFxString html = CFxString(text).EncodeHTML();
    auto* io = dynamic_cast<CFxUserIO*>(context ? context->userIO() : nullptr);
    if (io)
        io->Write(html);
    else
        CFxUserIO::WriteToCommandLine(html);
}

// Why a save as the file failed, as a clause of a longer sentence: "the drawing could not be saved
// as <file> (<reason>)".
QString SaveFailure(CFxDatabase* db, const QString& target) {
    const QString reason = db ? FxAsClause(db->GetSaveFailure().toQString()) : QString();
    const QString where = QDir::toNativeSeparators(target.isEmpty() ? QDir::currentPath() : target);
    return reason.isEmpty() ? Tr("the drawing could not be saved as %1").arg(where)
                            : Tr("the drawing could not be saved as %1 (%2)").arg(where, reason);
}

// Says that the drawing was not saved and, when the save said why, the reason. A running script
// stops there instead, saying so: the rest of it was written for a saved drawing.
void NotSaved(OdEdCommandContext* context, CFxDatabase* db, const QString& target) {
    if (FxStopScript(SaveFailure(db, target)))
        return;
    const QString reason = db ? db->GetSaveFailure().toQString() : QString();
    if (reason.isEmpty())
        Message(context, Tr("The drawing was not saved."));
    else
        Message(context, Tr("The drawing was not saved. %1").arg(reason));
}

// Asks through the document's string request; without a document the answer is the next word of
// the input being run. An empty answer cancels.
QString AskString(OdEdCommandContext* context, const QString& prompt) {
    if (OdEdUserIO* io = context ? context->userIO() : nullptr)
        return CFxString(io->getString(CFxString(prompt).toOdString(), OdEdUserIO::kInpThrowEmpty))
            .toQString();
    CFxString answer;
    CFxExpressionParser* parser = CFxExpressionParser::GetStaticExpressionParser();
    if (!parser || !parser->GetToken(answer) || answer.isEmpty())
        throw OdEdCancel();
    return answer.toQString();
}

// A typed line's parser reads to the end of the line for the span of one answer, so that a name
// typed with blanks stays whole; a script's or a macro's blank still ends the name.
class FxTypedLineScope {
public:
    explicit FxTypedLineScope(CFxExpressionParser* parser)
        : m_parser(parser && parser->IsUserInput() ? parser : nullptr),
          m_blanksKept(m_parser && m_parser->IsWhiteSpaceIgnored()) {
        if (m_parser)
            m_parser->SetIgnoreWhiteSpace(true);
    }
    ~FxTypedLineScope() {
        if (m_parser)
            m_parser->SetIgnoreWhiteSpace(m_blanksKept);
    }
    FxTypedLineScope(const FxTypedLineScope&) = delete;
    FxTypedLineScope& operator=(const FxTypedLineScope&) = delete;

private:
    CFxExpressionParser* m_parser;
    bool m_blanksKept;
};

// What a file-name request shows: its prompt (the request adds the default and the prompt's end),
// and in its dialog the caption, the default extension and the filter ("description|patterns|...").
struct FileRequest {
    const char* prompt;
    const char* caption;
    const char16_t* extension;
    const char16_t* filter;
    bool save;
};

const char16_t kDrawingFilter[] =
    u"Drawing (*.dwg *.dxf *.dwt)|*.dwg;*.dxf;*.dwt|DWG (*.dwg)|*.dwg|DXF (*.dxf)|*.dxf|"
    u"Drawing template (*.dwt)|*.dwt|All files (*)|*";
const char16_t kScriptFilter[] = u"Script (*.scr)|*.scr|All files (*)|*";
const char16_t kExtensionFilter[] = u"Extension (*.so *.dll)|*.so;*.dll|All files (*)|*";

// A drawing saved under a name whose suffix is no drawing suffix ("plan.v2") gets the request's
// extension: the open dialog lists drawings by their suffix, and the file would not show there.
QString WithDrawingSuffix(const QString& name, const char16_t* extension) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("dwg") || suffix == QLatin1String("dxf") || suffix == QLatin1String("dwt"))
        return name;
    return name + (name.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) +
           QString::fromUtf16(extension);
}

// Asks for a file through the document's file-name request: the file dialog while FILEDIA is on
// and nothing is queued, else the command line. A cancelled dialog or an empty answer cancels the
// command. Without a document the answer is the next word of the input being run. A drawing to
// save gets a drawing suffix.
QString AskFileName(OdEdCommandContext* context, const FileRequest& request) {
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    if (!io) {
        // A typed line's name keeps its blanks; a script's or a macro's blank still ends it.
        const FxTypedLineScope wholeLine(CFxExpressionParser::GetStaticExpressionParser());
        return AskString(context, Tr(request.prompt) + QStringLiteral(": "));
    }
    const QString name =
        CFxString(io->getFilePath(CFxString(Tr(request.prompt)).toOdString(), request.save ? 1 : 0,
                                  CFxString(Tr(request.caption)).toOdString(), OdString(request.extension),
                                  OdString(), OdString(request.filter)))
            .toQString();
    if (name.isEmpty())
        throw OdEdCancel();
    return request.save ? WithDrawingSuffix(name, request.extension) : name;
}

const FileRequest kOpenDrawing = {QT_TRANSLATE_NOOP("CFxDocumentCommands", "Enter name of drawing to open"),
                                  QT_TRANSLATE_NOOP("CFxDocumentCommands", "Select File"), u"dwg",
                                  kDrawingFilter, false};
const FileRequest kSaveDrawing = {QT_TRANSLATE_NOOP("CFxDocumentCommands", "Save drawing as"),
                                  QT_TRANSLATE_NOOP("CFxDocumentCommands", "Save Drawing As"), u"dwg",
                                  kDrawingFilter, true};
const FileRequest kScriptFile = {QT_TRANSLATE_NOOP("CFxDocumentCommands", "Enter name of script file"),
                                 QT_TRANSLATE_NOOP("CFxDocumentCommands", "Select Script File"), u"scr",
                                 kScriptFilter, false};
const FileRequest kLoadScriptFile = {QT_TRANSLATE_NOOP("CFxDocumentCommands", "Script file"),
                                     QT_TRANSLATE_NOOP("CFxDocumentCommands", "Select Script File"), u"scr",
                                     kScriptFilter, false};

const FileRequest kExtensionFile = {
    QT_TRANSLATE_NOOP("CFxDocumentCommands", "Enter name of extension to load"),
    QT_TRANSLATE_NOOP("CFxDocumentCommands", "Load Extension"), u"so", kExtensionFilter, false};

// Whether a command without a document can take its answer from the input being run.
bool CanAsk(OdEdCommandContext* context) {
    CFxExpressionParser* parser = CFxExpressionParser::GetStaticExpressionParser();
    return (context && context->userIO()) || (parser && parser->HasToken());
}

// A drawing chosen in the file dialog, for OPEN typed without a document and without a name.
QString ChooseDrawingFile() {
    constexpr int kOpenDialog = 2;
    constexpr int kRtNorm = 5100;
    CFxSystemServices* services = GetFxSystemServices();
    CFxString chosen;
    if (!services ||
        services->GetFileName(
            nullptr, &chosen, nullptr, static_cast<CFxUserIO::_FileNameType>(kOpenDialog),
            CFxString(Tr("Select File")), CFxString(u"dwg"),
            CFxString(QString::fromUtf16(kDrawingFilter).replace(QLatin1Char('|'), QLatin1Char('&'))),
            CFxString(), nullptr, nullptr, static_cast<CFxUserIO::_FileNameFlags>(0), nullptr) != kRtNorm ||
        chosen.isEmpty())
        throw OdEdCancel();
    return chosen.toQString();
}

// The items of "_.DOCINIT" come from the parser that runs it, each of the type the manager gave.
OdResBufPtr NextItem(CFxExpressionParser* parser) {
    OdResBufPtr item;
    if (!parser || !parser->GetToken(item) || item.isNull())
        throw OdError(eInvalidInput);
    return item;
}

OdInt32 NextInt(CFxExpressionParser* parser) {
    const OdResBufPtr item = NextItem(parser);
    if (item->restype() == OdResBuf::kRtInt16)
        return item->getInt16();
    if (item->restype() == OdResBuf::kRtInt32)
        return item->getInt32();
    throw OdError(eInvalidInput);
}

OdString NextText(CFxExpressionParser* parser) {
    const OdResBufPtr item = NextItem(parser);
    if (item->restype() != OdResBuf::kRtString)
        throw OdError(eInvalidInput);
    return item->getString();
}

// What the user-interface open modes ask of the drawing: 34 read-only, 35 recover, 36 both.
std::int32_t OpenFlagsOfMode(int mode) {
    switch (mode) {
    case 34:
        return CFxOpenDocumentRecord::kReadOnly;
    case 35:
        return CFxOpenDocumentRecord::kRecover;
    case 36:
        return CFxOpenDocumentRecord::kRecover | CFxOpenDocumentRecord::kReadOnly;
    default:
        return 0;
    }
}

} // namespace

bool CFxDocumentCommands::Run(OdEdCommandContext* context, const OdString& name) {
    static const struct {
        const char16_t* name;
        void (*run)(OdEdCommandContext*);
    } commands[] = {
        {u"DOCINIT", &DocInit},
        {u"OPEN", &Open},
        {u"NEW", &New},
        {u"QSAVE", &QSave},
        {u"SAVEAS", &SaveAs},
        // SAVE always asks for the name, which a served drawing's save is given (its temporary file).
        {u"SAVE", &SaveAs},
        {u"CLOSE", &Close},
        {u"QUIT", &Quit},
        {u"EXIT", &Quit},
        {u"SETACTIVEDOCUMENT", &SetActiveDocument},
        {u"LOADSCRIPT", &LoadScript},
        {u"SCRIPT", &Script},
        {u"LOADEXT", &LoadExt},
    };
    for (const auto& command : commands) {
        if (name.iCompare(OdString(command.name)) == 0) {
            command.run(context);
            return true;
        }
    }
    return false;
}

bool CFxDocumentCommands::IsClosingCommand(const QString& name) {
    for (const char* closing : {"CLOSE", "QUIT", "EXIT"})
        if (name.compare(QLatin1String(closing), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int CFxDocumentCommands::NewDrawingUnits() {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    return host && host->getMEASUREINIT() == 0 ? 1 : 0;
}

void CFxDocumentCommands::DocInit(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    CFxExpressionParser* parser = points ? points->GetParameterParser() : nullptr;
    if (!parser)
        throw OdError(eInvalidInput);
    CFxDocumentManagerImpl& manager = Manager();
    const int mode = NextInt(parser);
    const std::int32_t previous = NextInt(parser);
    const std::int32_t extra = NextInt(parser);
    CFxDocument* made = nullptr;
    if (mode == 42 || mode == 38 || mode == 40) {
        CFxNewDocumentRecord record;
        record.mode = 44;
        record.document = document;
        record.previousNumber = previous;
        record.units = NewDrawingUnits();
        OdString text, fileName, templatePath;
        if (mode == 42) {
            NextInt(parser); // the code page slot, unused by a new drawing
            record.units = NextInt(parser);
            text = NextText(parser);
            fileName = NextText(parser);
            templatePath = NextText(parser);
        }
        made = manager.NewDocument(CFxString(templatePath), CFxDocumentManager::RecordArgument(&record), text,
                                   CFxString(fileName));
    } else if (mode == 41 || mode == 32 || mode == 34 || mode == 35 || mode == 36) {
        CFxOpenDocumentRecord record;
        record.mode = 43;
        record.document = document;
        record.previousNumber = previous;
        record.extra = extra;
        OdCodePageId codePage = OdCodePageId();
        bool hasCodePage = false;
        OdString password, fileName;
        if (mode == 41) {
            const OdInt32 page = NextInt(parser);
            hasCodePage = page != -1;
            codePage = static_cast<OdCodePageId>(page);
            record.flags = NextInt(parser);
            password = NextText(parser);
            NextText(parser); // an empty text
            fileName = NextText(parser);
        } else {
            record.flags = OpenFlagsOfMode(mode);
            // The file name is there unless it was empty; what follows is input taken over from
            // the previous drawing, which runs in this one afterwards.
            const OdResBufPtr rest = parser->GetBuffer();
            if (!rest.isNull() && rest->restype() == OdResBuf::kRtString)
                fileName = NextText(parser);
        }
        made = manager.OpenDocument(CFxString(fileName), hasCodePage ? &codePage : nullptr,
                                    CFxDocumentManager::RecordArgument(&record), password);
        // The folder of a drawing read from a file is where the next file work starts.
        CFxSystemServices* services = GetFxSystemServices();
        if (made && services && !fileName.isEmpty())
            services->SetLastOpenFolder(CFxString(fileName));
    } else {
        throw OdError(eInvalidInput);
    }
    if (!made)
        throw OdError(eCantOpenFile);
}

void CFxDocumentCommands::Open(OdEdCommandContext* context) {
    const QString name = CanAsk(context) ? AskFileName(context, kOpenDrawing) : ChooseDrawingFile();
    CFxOpenDocumentRecord record;
    record.mode = 32;
    if (Manager().OpenDocument(CFxString(name), nullptr, CFxDocumentManager::RecordArgument(&record),
                               OdString()))
        return;
    // The rest of a script was written for the drawing it meant to open: it stops here, naming
    // the file and why, rather than go on in another drawing.
    const QString failure = FxLastOpenFailure();
    FxStopScript(failure.isEmpty()
                     ? Tr("the drawing %1 could not be opened").arg(QDir::toNativeSeparators(name))
                     : failure);
}

void CFxDocumentCommands::New(OdEdCommandContext*) {
    Manager().NewDocument(CFxString(), NewDrawingUnits(), OdString(), CFxString());
}

bool CFxDocumentCommands::SaveDrawingAs(CFxDocument* document, const QString& fileName) {
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db || fileName.isEmpty())
        return false;
    CFxFileData target(*db->GetFileData());
    target.SetFilename(CFxString(QFileInfo(fileName).absoluteFilePath()));
    target.SetType(CFxFileData::DrawingTypeOfName(fileName, CFxFileData::kDwg));
    target.SetReadOnly(false);
    if (!db->Save(&target, false))
        return false;
    db->setDBMOD(0);
    return true;
}

void CFxDocumentCommands::QSave(OdEdCommandContext* context) {
    CFxDatabase* db = DrawingOf(context);
    CFxDocument* document = DocumentOf(context);
    bool saved;
    QString target = db->GetFileData()->GetFilename().toQString();
    if (db->GetFileData()->IsNewFile()) {
        target = AskFileName(context, kSaveDrawing);
        saved = SaveDrawingAs(document, target);
    } else {
        saved = db->Save(nullptr, false);
        if (saved)
            db->setDBMOD(0);
    }
    if (!saved)
        NotSaved(context, db, target);
}

void CFxDocumentCommands::SaveAs(OdEdCommandContext* context) {
    CFxDatabase* db = DrawingOf(context);
    const QString target = AskFileName(context, kSaveDrawing);
    if (!SaveDrawingAs(DocumentOf(context), target))
        NotSaved(context, db, target);
}

namespace {

// The answer to the question whether to save, when the input being run (a script, a macro or a
// typed line) gives it as its next entry: Yes, No or Cancel, or a start of one ("_N"). The entry
// is taken only then; any other entry stays for what comes next, and the question is asked as a
// box (which a running script answers with its default).
std::optional<QMessageBox::StandardButton> QueuedSaveAnswer() {
    CFxExpressionParser* parser = CFxExpressionParser::GetStaticExpressionParser();
    if (!parser || !parser->HasToken())
        return std::nullopt;
    OdResBufPtr rest = parser->GetBuffer();
    if (rest.isNull() ||
        (rest->restype() != OdResBuf::kDxfXdAsciiString && rest->restype() != OdResBuf::kRtString))
        return std::nullopt;
    // The entry after the line end that ended the command's own entry; an empty entry (Enter)
    // takes the default.
    const QString text = CFxString(rest->getString()).toQString();
    int at = 0;
    while (at < text.size() && (text[at] == QLatin1Char(' ') || text[at] == QLatin1Char('\t')))
        ++at;
    if (at < text.size() && text[at] == QLatin1Char('\r'))
        ++at;
    if (at < text.size() && text[at] == QLatin1Char('\n'))
        ++at;
    int end = at;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    if (at < end && text[at] == QLatin1Char('_')) // the language-neutral mark
        ++at;
    const QString word = text.mid(at, end - at);
    const std::pair<const char*, QMessageBox::StandardButton> answers[] = {
        {"YES", QMessageBox::Yes}, {"NO", QMessageBox::No}, {"CANCEL", QMessageBox::Cancel}};
    for (const auto& answer : answers)
        if (!word.isEmpty() && QLatin1String(answer.first).startsWith(word, Qt::CaseInsensitive)) {
            CFxString taken;
            parser->GetToken(taken);
            return answer.second;
        }
    return std::nullopt;
}

// A name for a file in the folder that no file has: the name itself, else the name with "-2",
// "-3" ... before its suffix. Empty when every one tried is taken.
QString FreeFileName(const QDir& folder, const QString& name) {
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("dwg") : info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = folder.filePath(
            n == 1 ? info.completeBaseName() + QLatin1Char('.') + suffix
                   : QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return QString();
}

// The folder of automatic saves, which the user can always write: where the changes of a drawing
// go when its own place refuses them.
QString AutoSaveFolder() {
    CFxProfile* profile = GetFxCurrentProfile();
    CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    return files ? files->GetAutoSavePath().toQString() : QString();
}

// Saves the drawing as a file of a free name in the folder; empty when that fails.
QString SaveInFolder(CFxDocument* document, const QString& folder, const QString& name) {
    const QString target = folder.isEmpty() ? QString() : FreeFileName(QDir(folder), name);
    return !target.isEmpty() && CFxDocumentCommands::SaveDrawingAs(document, target) ? target : QString();
}

// Nobody sits behind a running script to answer whether the changes are saved, and the answer
// must neither lose them nor leave the script without an end: the drawing is saved to its own
// file, or, when it never had one, in the working folder under its name (or one no file has
// there), and the command line and standard error say where. Where that save fails the changes go
// to the folder of automatic saves, and the script stops there, naming its line and both places;
// only when that fails too does the drawing stay open with its changes.
bool SaveBehindScript(CFxDocument* document, CFxDatabase* db, const QString& question) {
    const CFxFileData* data = db->GetFileData();
    const QString current = data->GetFilename().toQString();
    const QString name = QFileInfo(current).fileName().isEmpty() ? QStringLiteral("Drawing.dwg")
                                                                 : QFileInfo(current).fileName();
    const QString target = data->IsNewFile() ? FreeFileName(QDir::current(), name) : current;
    const bool saved =
        !target.isEmpty() &&
        (data->IsNewFile() ? CFxDocumentCommands::SaveDrawingAs(document, target) : db->Save(nullptr, false));
    if (saved) {
        db->setDBMOD(0);
        CFxUserIO::WriteNotice(CFxString(
            Tr("%1 Yes (a running script cannot answer this question): the drawing was saved as %2.")
                .arg(question, QDir::toNativeSeparators(target))));
        return true;
    }
    const QString failure = SaveFailure(db, target);
    const QString kept = SaveInFolder(document, AutoSaveFolder(), name);
    if (kept.isEmpty()) {
        FxStopScript(failure);
        return false;
    }
    db->setDBMOD(0);
    FxStopScript(
        Tr("%1; its changes were saved as %2 instead.").arg(failure, QDir::toNativeSeparators(kept)));
    return true;
}

} // namespace

bool CFxDocumentCommands::ConfirmClose(OdEdCommandContext* context, CFxDocument* document) {
    CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
    if (!db || db->getDBMOD() == 0)
        return true;
    const QString name = QFileInfo(db->GetFileData()->GetFilename().toQString()).fileName();
    const QString question = Tr("Save changes to %1?").arg(name);
    std::optional<QMessageBox::StandardButton> queued = QueuedSaveAnswer();
    // The script answers only a question its own command asked: one that a person's act asked
    // (the window's close) is the person's, whatever runs. A new drawing behind a script that goes
    // on is saved under the name its next entry gives, as when a person answers; at the script's
    // end nothing would give one.
    if (!queued && CFxScriptedAnswers::CurrentAsker() == FxAsker::kScript &&
        (!db->GetFileData()->IsNewFile() || !FxScriptInputRemains())) {
        CFxBoxes::Ask(FxBox::SaveChanges, question);
        return SaveBehindScript(document, db, question);
    }
    // An answer that the input gives itself (the entry after QUIT) is its asker's own.
    if (queued) {
        CFxBoxes::Ask(FxBox::SaveChanges, question);
        Message(context, question + (*queued == QMessageBox::Yes  ? Tr(" Yes")
                                     : *queued == QMessageBox::No ? Tr(" No")
                                                                  : Tr(" Cancel")));
    }
    const auto answer =
        queued ? *queued
               : CFxMessageBox::question(FxBox::SaveChanges, nullptr, QCoreApplication::applicationName(),
                                         question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return true;
    // Whoever asked for the close (the exit of an automation client) hears why it did not happen.
    const auto notClosed = [&name](const QString& why) {
        FxNoteCloseFailure(Tr("%1 was not closed: %2").arg(name, why));
    };
    if (answer != QMessageBox::Yes) {
        notClosed(Tr("the question \"%1\" was answered Cancel").arg(question));
        return false;
    }
    QString target = db->GetFileData()->GetFilename().toQString();
    if (db->GetFileData()->IsNewFile()) {
        try {
            target = AskFileName(context, kSaveDrawing);
        } catch (const OdEdCancel&) {
            notClosed(Tr("it has changes and no file name yet, and no name was chosen for it in the file "
                         "dialog"));
            throw;
        }
    }
    const bool saved =
        db->GetFileData()->IsNewFile() ? SaveDrawingAs(document, target) : db->Save(nullptr, false);
    if (!saved) {
        notClosed(SaveFailure(db, target));
        NotSaved(context, db, target);
        return false;
    }
    db->setDBMOD(0);
    return true;
}

void CFxDocumentCommands::Close(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    if (!document)
        throw OdEdCancel();
    if (!ConfirmClose(context, document))
        throw OdEdCancel();
    Manager().CloseDocument(document);
}

void CFxDocumentCommands::Quit(OdEdCommandContext* context) {
    CFxDocumentManagerImpl& manager = Manager();
    for (int i = manager.GetDocumentCount() - 1; i >= 0; --i) {
        CFxDocument* document = manager.GetDocument(static_cast<std::uint16_t>(i));
        if (!ConfirmClose(document == DocumentOf(context) ? context : nullptr, document))
            throw OdEdCancel();
    }
    // Nothing of a script runs after its QUIT.
    FxEndScriptAtQuit();
    // The program quits once the event loop has control again, after this command has ended: the
    // system services say so first, so that the main window lets its close go through.
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QPointer<QMainWindow> window = frame ? frame->GetMainWindow() : nullptr;
    // A quit that a script asked for ends without a person too: a box of the exit (customization
    // that cannot be written) takes its default and says so, as it would while the script ran.
    const bool unattended = CFxScriptedAnswers::IsUnattended();
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [window, unattended] {
                CFxScriptedAnswers::Asking previous;
                if (unattended)
                    previous = CFxScriptedAnswers::SetAsking({FxAsker::kScript, &FxReportUnattendedAnswer});
                if (CFxSystemServices* services = GetFxSystemServices())
                    services->Quit();
                if (!window)
                    QCoreApplication::quit();
                else if (!window->close() && unattended)
                    CFxScriptedAnswers::SetAsking(std::move(previous));
            },
            Qt::QueuedConnection);
}

void CFxDocumentCommands::SetActiveDocument(OdEdCommandContext* context) {
    const QString option = AskString(context, Tr("Enter an option [NUmber]: "));
    QString keyword = option;
    if (keyword.startsWith(QLatin1Char('_')))
        keyword.remove(0, 1);
    if (keyword.size() < 2 || !QStringLiteral("NUMBER").startsWith(keyword, Qt::CaseInsensitive)) {
        Message(context, Tr("Invalid option keyword."));
        return;
    }
    const QString text = AskString(context, Tr("Enter document number: "));
    bool ok = false;
    const int number = text.toInt(&ok);
    CFxDocumentManagerImpl& manager = Manager();
    CFxDocument* document = ok && number >= 0 && number <= 0x7FFF
                                ? manager.GetDocumentByNumber(static_cast<std::int16_t>(number))
                                : nullptr;
    if (!document) {
        Message(context, Tr("No document has the number %1.").arg(text));
        return;
    }
    manager.ActivateDocument(document);
}

namespace {

void RunScriptFile(OdEdCommandContext* context, const QString& file) {
    CFxDocument* document = DocumentOf(context);
    if (!document)
        document = Manager().GetActiveDocument();
    CFxScriptEngine* engine = document ? document->GetFxScriptEngine() : nullptr;
    if (!engine)
        throw OdEdCancel();
    if (!engine->RunScript(CFxString(file).c_str())) {
        const auto* impl = dynamic_cast<CFxScriptEngineImpl*>(engine);
        const QString refusal =
            CFxScriptEngineImpl::ReadFailureText(file, impl ? impl->GetLastError() : QString());
        FxNoteInputRefusal(FxRefusal::ScriptRefused, refusal);
        // A script that starts one it cannot read stops there: its rest was to follow the other.
        if (!FxStopScript(refusal))
            Message(context, refusal);
    }
}

} // namespace

void CFxDocumentCommands::LoadScript(OdEdCommandContext* context) {
    RunScriptFile(context, AskFileName(context, kLoadScriptFile));
}

void CFxDocumentCommands::Script(OdEdCommandContext* context) {
    RunScriptFile(context, AskFileName(context, kScriptFile));
}

void FxModuleRunDocumentCommand(OdEdCommandContext* context, const OdString& name) {
    if (!CFxDocumentCommands::Run(context, name))
        throw OdError(eNotApplicable);
}

void CFxDocumentCommands::LoadExt(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    if (!document || !document->GetFxDatabase())
        throw OdEdCancel();
    const QString name = AskFileName(context, kExtensionFile);
    CFxSystemServices* services = GetFxSystemServices();
    CFxApplications* applications = services ? services->GetApplications() : nullptr;
    const CFxAppInfo* record =
        applications ? applications->LoadApplication(document, CFxString(name)) : nullptr;
    if (record && record->GetState() == CFxAppInfo::kLoaded)
        Message(context, Tr("%1 loaded.").arg(name));
    else if (!FxStopScript(Tr("unable to load %1").arg(name)))
        Message(context, Tr("Unable to load %1.").arg(name));
}

void CFxDocumentCommands::KeepUnsavedChanges() {
    CFxDocumentManagerImpl* manager = CFxDocumentManagerImpl::Instance();
    for (int i = 0; manager && i < manager->GetDocumentCount(); ++i) {
        CFxDocument* document = manager->GetDocument(static_cast<std::uint16_t>(i));
        CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
        if (!db || db->getDBMOD() == 0)
            continue;
        const QString file = db->GetFileData()->GetFilename().toQString();
        const QString name =
            QFileInfo(file).fileName().isEmpty() ? QStringLiteral("Drawing.dwg") : QFileInfo(file).fileName();
        const QString folder = AutoSaveFolder();
        const QString kept = SaveInFolder(document, folder, name);
        db->setDBMOD(0);
        CFxUserIO::WriteNotice(CFxString(
            kept.isEmpty()
                ? Tr("The changes of %1 could not be saved in the folder of automatic saves (%2) and are "
                     "lost.")
                      .arg(name, QDir::toNativeSeparators(folder))
                : Tr("The changes of %1 were saved as %2.").arg(name, QDir::toNativeSeparators(kept))));
    }
}
