// Clipboard converters between the toolkit's MIME data and clipboard formats,
// in the shape the toolkit gives them on the desktop system the design comes
// from: constructing a converter enters it in the process's converter list and
// destroying it takes it out. The clipboard asks the list, newest converter
// first, which one handles a format or a MIME type.
#pragma once

#include "FxOle.h"

#include <QString>
#include <QVariant>
#include <QVector>

class QMimeData;

class FxWindowsMime {
public:
    FxWindowsMime();
    virtual ~FxWindowsMime();
    FxWindowsMime(const FxWindowsMime&) = delete;
    FxWindowsMime& operator=(const FxWindowsMime&) = delete;

    // Towards the clipboard: whether the format can be rendered from the MIME
    // data, the rendering into a medium, and the formats offered for a MIME type.
    virtual bool canConvertFromMime(const FORMATETC& formatetc, const QMimeData* mimeData) const = 0;
    virtual bool convertFromMime(const FORMATETC& formatetc, const QMimeData* mimeData,
                                 STGMEDIUM* medium) const = 0;
    virtual QVector<FORMATETC> formatsForMime(const QString& mimeType, const QMimeData* mimeData) const = 0;
    // From the clipboard: whether the data object offers a MIME type, the reading
    // of it, and the MIME type of a format.
    virtual bool canConvertToMime(const QString& mimeType, IDataObject* dataObject) const = 0;
    virtual QVariant convertToMime(const QString& mimeType, IDataObject* dataObject,
                                   QVariant::Type preferredType) const = 0;
    virtual QString mimeForFormat(const FORMATETC& formatetc) const = 0;

    // The clipboard format registered under the MIME type's name.
    static int registerMimeType(const QString& mimeType);

    // The lookups of the clipboard over the converter list; null or empty when
    // no converter takes the request.
    static FxWindowsMime* converterFromMime(const FORMATETC& formatetc, const QMimeData* mimeData);
    static FxWindowsMime* converterToMime(const QString& mimeType, IDataObject* dataObject);
    static QVector<FORMATETC> allFormatsForMime(const QMimeData* mimeData);
    // The converters now listed, newest first.
    static QVector<FxWindowsMime*> converters();
};
