// Drops on a drawing window: files from the desktop and geometry dragged out of a drawing view.
#include "CFxDocumentWindow.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxInputPointManager.h"
#include "CFxView.h"
#include "CRaDuvuzarer.h"
#include "FxGeometryDragFormat.h"
#include "FxShellCommand.h"
#include "OdError.h"

#include <QCursor>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// Written without a dot and compared without regard to case. TIFF files stand among the drawings,
// so they are accepted without the image command and DropFile inserts them as a block.
const char* const kDrawingExtensions[] = {"dwg", "dxf", "tiff", "tif"};
const char* const kImageExtensions[] = {"jpeg", "jpg", "png", "bmp", "gif"};
const char* const kOtherExtensions[] = {"lsp", "scr", "mcr"};

// The array's size is deduced, so a list can grow without a count to keep in step.
template <size_t N> bool IsOneOf(const QString& extension, const char* const (&list)[N]) {
    for (const char* item : list)
        if (extension.compare(QLatin1String(item), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Images are attached by a command that may not be there; without it an image drop is refused.
bool CanAttachImages() {
    return FxIsCommandDefined(u"-ATTACHIMAGE");
}

bool IsDroppableExtension(const QString& extension) {
    if (IsOneOf(extension, kImageExtensions))
        return CanAttachImages();
    if (IsOneOf(extension, kDrawingExtensions) || IsOneOf(extension, kOtherExtensions))
        return true;
    const CRaDuvuzarer resources;
    // The first character of the stored extension is cut off because the one it is compared with
    // carries no dot.
    return resources.displayLegacyFormat() &&
           extension.compare(resources.getLegacyFormatExtension().mid(1), Qt::CaseInsensitive) == 0;
}

// A missing database or a variable that cannot be read counts as off, so DropPoint then falls back
// to the plain cursor.
bool DrawingFlag(CFxDatabase* database, const char16_t* name) {
    try {
        return database && database->getSysVar(OdString(name))->getBool();
    } catch (const OdError&) {
        return false;
    }
}

// Makes the drag data reachable for the span of a drop's command.
class DropInProgress {
public:
    explicit DropInProgress(const QMimeData* data) { FxSetDropInProgress(data); }
    // Clears the pointer on every way out of the scope, an exception included, so it does not
    // outlive the drag data.
    ~DropInProgress() { FxSetDropInProgress(nullptr); }
    DropInProgress(const DropInProgress&) = delete;
    DropInProgress& operator=(const DropInProgress&) = delete;
};

} // namespace

bool CFxDocumentWindow::CanAcceptDrop(QDropEvent* event) {
    if (!event || !event->mimeData() || (m_document && m_document->IsCommandActive()))
        return false;
    // One suitable file is enough here, though dropEvent takes a file drop only when it holds a
    // single URL. Folders and URLs that are not local fail isFile, and "plan.v2.dwg" is judged by
    // "dwg".
    for (const QUrl& url : event->mimeData()->urls()) {
        const QFileInfo info(url.toLocalFile());
        if (info.isFile() && IsDroppableExtension(info.fileName().split(QLatin1Char('.')).last()))
            return true;
    }
    return false;
}

void CFxDocumentWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (CanAcceptDrop(event))
        event->acceptProposedAction();
}

void CFxDocumentWindow::dragMoveEvent(QDragMoveEvent* event) {
    // Tested again at each move, because a command may have started since the drag entered.
    if (!CanAcceptDrop(event))
        return;
    event->acceptProposedAction();
    if (m_document && m_overallWindow)
        m_overallWindow->DragMove(event);
}

void CFxDocumentWindow::dragLeaveEvent(QDragLeaveEvent* event) {
    event->accept();
}

OdGePoint3d CFxDocumentWindow::DropPoint() {
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    // Both variables must be on for the snapped point. They read as off without a database, so
    // m_document is not null inside this branch.
    if (DrawingFlag(database, u"GRIDMODE") && DrawingFlag(database, u"SNAPMODE")) {
        CFxInputPointManager* manager = m_document->GetFxInputPointManager();
        return manager ? manager->GetRubberLinePoint() : OdGePoint3d();
    }
    CFxView* view = m_document ? m_document->GetActiveFxView() : nullptr;
    if (!view)
        return OdGePoint3d();
    // Takes the cursor's place at the time of the call and maps it into the view widget, since
    // ScreenToWorld is given the view's own pixels and not the window's.
    const QPoint at = m_view->mapFromGlobal(QCursor::pos());
    return view->ScreenToWorld(at.x(), at.y());
}

void CFxDocumentWindow::dropEvent(QDropEvent* event) {
    const Qt::DropAction action = event->dropAction();
    const QMimeData* data = event->mimeData();
    if (!data) {
        event->acceptProposedAction();
        return;
    }
    const QList<QUrl> urls = data->urls();
    // Geometry from a drawing view is known by this marker text together with at least one URL;
    // other drops go on as files.
    if (data->hasText() && data->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0 &&
        !urls.isEmpty()) {
        // Tested in the order move, copy, link; an action with none of these bits counts as a
        // copy.
        const char16_t* mode = (action & Qt::MoveAction)   ? u"MOVE"
                               : (action & Qt::CopyAction) ? u"COPY"
                               : (action & Qt::LinkAction) ? u"LINK"
                                                           : u"COPY";
        // The chain holds the command, the first URL's file, the drop point, the mode, the address
        // of the drag data as text and the end marker. The order is fixed, because the items carry
        // no names.
        OdResBufPtr first = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"._DROPGEOMETRY "));
        OdResBufPtr last = first;
        auto add = [&](OdResBufPtr item) {
            last->setNext(item.get());
            last = item;
        };
        add(OdResBuf::newRb(OdResBuf::kRtString, CFxString(urls.first().toLocalFile()).toOdString()));
        add(OdResBuf::newRb(OdResBuf::kRtPoint3d, DropPoint()));
        add(OdResBuf::newRb(OdResBuf::kRtString, OdString(mode)));
        add(OdResBuf::newRb(
            OdResBuf::kRtString,
            CFxString(QString::asprintf(" %p", static_cast<const void*>(data))).toOdString()));
        add(OdResBuf::newRb(OdResBuf::kRtNone));
        // The command may look at the drag data while it runs, by the address it was given.
        DropInProgress inProgress(data);
        m_runCommand(true, m_document, first);
        return;
    }
    if (urls.size() != 1)
        return;
    const QFileInfo info(urls.first().toLocalFile());
    if (IsOneOf(info.suffix(), kImageExtensions)) {
        if (!CanAttachImages())
            return;
        DropImage(info.absoluteFilePath());
    } else
        DropFile(info.absoluteFilePath());
    event->acceptProposedAction();
}

QString CFxDocumentWindow::LoadExpression(const QString& path) {
    QString escaped = path;
    // Backslashes are doubled first; done second, this would also double those put before the
    // quotes. C:\a.lsp becomes (LOAD "C:\\a.lsp") with a line end after it.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("(LOAD \"%1\")\n").arg(escaped);
}

// Whatever is neither LISP nor a script is inserted as a block, which covers drawings, TIFF images
// and the legacy format.
void CFxDocumentWindow::DropFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("lsp"))
        RunStrings({LoadExpression(path)});
    else if (suffix == QLatin1String("mcr") || suffix == QLatin1String("scr"))
        RunStrings({QStringLiteral("_LOADSCRIPT"), path});
    else
        RunStrings({QStringLiteral("_-INSERTBLOCK"), path});
}

void CFxDocumentWindow::DropImage(const QString& path) {
    RunStrings({QStringLiteral("_-ATTACHIMAGE"), path});
}

// Needs at least one item, since the end marker is hung on the last one. A dropped drawing gives
// the command name, the path and the marker; first holds the head while last moves along.
void CFxDocumentWindow::RunStrings(std::initializer_list<QString> items) {
    OdResBufPtr first, last;
    for (const QString& text : items) {
        OdResBufPtr item = OdResBuf::newRb(OdResBuf::kRtString, CFxString(text).toOdString());
        if (last.isNull())
            first = item;
        else
            last->setNext(item.get());
        last = item;
    }
    last->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
    m_runCommand(true, m_document, first);
}
