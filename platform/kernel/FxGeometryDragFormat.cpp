/*
 * Packs dragged objects into mime data and gives the receiving side the means to check it.
 * FxMakeGeometryDragData writes addresses as numbers, and FxIsOpenDrawingAddress looks for such a
 * number among the open documents without following it. The drop in progress is a single shared
 * pointer, set through FxSetDropInProgress and handed out only to a caller that names its address.
 */
#include "FxGeometryDragFormat.h"

#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <functional>

namespace {
// Written in the stream format of the oldest peers that read the drag.
QByteArray Stream(const std::function<void(QDataStream&)>& write) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The version must be set before anything is written, since it decides how the values are
    // encoded.
    stream.setVersion(QDataStream::Qt_4_7);
    write(stream);
    return bytes;
}
} // namespace

namespace {
// Borrowed, not owned: it has to be reset to null before the data is deleted.
const QMimeData* g_dropInProgress = nullptr;
} // namespace

void FxSetDropInProgress(const QMimeData* data) {
    g_dropInProgress = data;
}

const QMimeData* FxDropInProgress(const QString& address) {
    if (!g_dropInProgress)
        return nullptr;
    const QString current = QString::asprintf(" %p", static_cast<const void*>(g_dropInProgress));
    // Both sides are trimmed, so blanks around the address do not matter.
    return address.trimmed() == current.trimmed() ? g_dropInProgress : nullptr;
}

std::uint64_t FxDragAddress(const void* pointer) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

QMimeData* FxMakeGeometryDragData(const QString& fileName, const void* database,
                                  const std::vector<OdDbObjectId>& ids, const OdGePoint3d& basePoint) {
    // Created without a parent and returned raw, so the caller must delete it or hand it on to an
    // owner.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("._DROPGEOMETRY"));
    data->setUrls({QUrl::fromLocalFile(fileName)});
    // The variant turns the number into decimal digits, unlike the two entries below that go
    // through a binary stream.
    data->setData(QStringLiteral("DATABASE"), QVariant(qulonglong(FxDragAddress(database))).toByteArray());
    QList<QVariant> objects;
    for (const OdDbObjectId& id : ids)
        objects << QVariant(qulonglong(FxDragAddress(id.stub())));
    data->setData(QStringLiteral("ENTITIES"), Stream([&](QDataStream& s) { s << objects; }));
    data->setData(QStringLiteral("BASE_POINT"), Stream([&](QDataStream& s) {
                      s << QVector<double>{basePoint.x, basePoint.y, basePoint.z};
                  }));
    data->setData(QStringLiteral("PROCESS_ID"), QByteArray::number(QCoreApplication::applicationPid()));
    return data;
}

bool FxIsOpenDrawingAddress(CFxDocumentManager* documents, std::uint64_t address) {
    // Without a manager the iterator is null and the loop is skipped, so the answer is false.
    for (CFxDocumentIteratorPtr it = documents ? documents->NewIterator() : CFxDocumentIteratorPtr();
         !it.isNull() && !it->IsDone(); it->Next()) {
        CFxDocument* document = it->GetDocument();
        if (document && document->GetFxDatabase() && FxDragAddress(document->GetFxDatabase()) == address)
            return true;
    }
    return false;
}
