// A drawing device that renders a layout into a metafile picture: enhanced or Windows. Its
// picture is the rendered image framed in our own metafile blob (tag, width and height in
// pixels, PNG bytes); only this program reads it back. The device is made for one picture and
// dropped after it; the handles it gives belong to the caller.
#pragma once

#include "CFxDrawContext.h"
#include "CFxVectorizeDeviceImpl.h"
#include "FxMetafile.h"

#include <QByteArray>

class CFxMetafileDevice : public CFxVectorizeDeviceImpl {
public:
    // A new device; enhanced picks the enhanced-metafile kind.
    static OdSmartPtr<CFxMetafileDevice> createObject(bool enhanced);

    CFxDrawContext* GetDrawContext() { return &m_context; }
    bool IsEnhanced() const { return m_enhanced; }

    // A new handle on the picture of the last update; null before an update drew one.
    HENHMETAFILE GetEnhMetaFileW() const;
    HMETAFILE GetWinMetaFile() const;

    // The blob of an image, and the width and height a blob frames (false for bytes that are
    // not one of ours).
    static QByteArray FrameImage(const QImage& image, bool enhanced);
    static bool ReadFrame(const QByteArray& blob, int& width, int& height, QImage* image = nullptr);

protected:
    void Rendered(const QImage& image) override;

private:
    bool m_enhanced = true;
    CFxDrawContext m_context;
    QByteArray m_blob;
};
