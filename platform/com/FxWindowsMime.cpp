/*
 * Lookups and the format listing all go through a newest-first copy of one process-wide list. A
 * lookup stops at the first converter that accepts; the listing gathers from every one. The list
 * holds plain pointers it does not own, and nothing here locks it.
 */
#include "FxWindowsMime.h"

#include "FxClipboardFormats.h"

#include <QMimeData>
#include <QStringList>

namespace {

// Oldest first; lookups walk it from the back so that a later converter wins.
QVector<FxWindowsMime*>& ConverterList() {
    // Built no later than inside the first converter's constructor, so it is destroyed after any
    // converter with static lifetime, whose destructor still needs it.
    static QVector<FxWindowsMime*> list;
    return list;
}

} // namespace

FxWindowsMime::FxWindowsMime() {
    ConverterList().append(this);
}

FxWindowsMime::~FxWindowsMime() {
    ConverterList().removeAll(this);
}

int FxWindowsMime::registerMimeType(const QString& mimeType) {
    return int(RegisterClipboardFormatW(reinterpret_cast<LPCOLESTR>(mimeType.utf16())));
}

QVector<FxWindowsMime*> FxWindowsMime::converters() {
    QVector<FxWindowsMime*> newestFirst;
    const QVector<FxWindowsMime*>& list = ConverterList();
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        newestFirst.append(*it);
    return newestFirst;
}

FxWindowsMime* FxWindowsMime::converterFromMime(const FORMATETC& formatetc, const QMimeData* mimeData) {
    for (FxWindowsMime* converter : converters()) {
        if (converter->canConvertFromMime(formatetc, mimeData))
            return converter;
    }
    return nullptr;
}

FxWindowsMime* FxWindowsMime::converterToMime(const QString& mimeType, IDataObject* dataObject) {
    for (FxWindowsMime* converter : converters()) {
        if (converter->canConvertToMime(mimeType, dataObject))
            return converter;
    }
    return nullptr;
}

QVector<FORMATETC> FxWindowsMime::allFormatsForMime(const QMimeData* mimeData) {
    QVector<FORMATETC> formats;
    if (!mimeData)
        return formats;
    const QVector<FxWindowsMime*> list = converters();
    for (const QString& mimeType : mimeData->formats()) {
        // Answers are joined without removing duplicates. With converters A then B constructed and
        // MIME types t1 and t2, the order is t1/B, t1/A, t2/B, t2/A.
        for (FxWindowsMime* converter : list)
            formats += converter->formatsForMime(mimeType, mimeData);
    }
    return formats;
}
