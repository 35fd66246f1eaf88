// The clipboard converter of embedded drawings: towards the clipboard it turns the
// copied drawing's MIME data into a storage and metafile pictures; from the
// clipboard it reads the raw bytes of the drawing formats of other CAD programs.
// The OLE server creates the one instance while it is registered.
#pragma once

#include "FxWindowsMime.h"

class CFxOleMime : public FxWindowsMime {
public:
    CFxOleMime();

    bool canConvertFromMime(const FORMATETC& formatetc, const QMimeData* mimeData) const override;
    bool convertFromMime(const FORMATETC& formatetc, const QMimeData* mimeData,
                         STGMEDIUM* medium) const override;
    QVector<FORMATETC> formatsForMime(const QString& mimeType, const QMimeData* mimeData) const override;
    bool canConvertToMime(const QString& mimeType, IDataObject* dataObject) const override;
    QVariant convertToMime(const QString& mimeType, IDataObject* dataObject,
                           QVariant::Type preferredType) const override;
    QString mimeForFormat(const FORMATETC& formatetc) const override;

    // The registered format that carries the copied drawing's storage.
    UINT EmbedSourceFormat() const { return m_embedSource; }

private:
    static constexpr int kReleaseCount = 5;
    // The release format whose name the MIME type begins with, or -1.
    static int ReleaseIndex(const QString& mimeType);
    QByteArray ReadReleaseFormat(UINT format, IDataObject* dataObject) const;

    UINT m_embedSource = 0;
    UINT m_releases[kReleaseCount] = {};
};
