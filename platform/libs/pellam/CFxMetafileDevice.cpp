/*
 * Keeps the last rendered image as a framed blob and makes metafile handles from its bytes. An
 * update ends in Rendered, which replaces the blob; each getter then builds a new handle from it,
 * but only for the kind the device was created as. FrameImage and ReadFrame are the two ends of
 * one layout and must change together: tag at byte 0, width at 4, height at 8, PNG data from 12.
 */
#include "CFxMetafileDevice.h"

#include "OdRxObjectImpl.h"

#include <QBuffer>
#include <QtEndian>

#include <cstring>

namespace {

constexpr char kEnhancedTag[4] = {'F', 'X', 'E', 'M'};
constexpr char kWindowsTag[4] = {'F', 'X', 'W', 'M'};
constexpr int kHeaderBytes = 12;

} // namespace

OdSmartPtr<CFxMetafileDevice> CFxMetafileDevice::createObject(bool enhanced) {
    OdSmartPtr<CFxMetafileDevice> device = OdRxObjectImpl<CFxMetafileDevice>::createObject();
    // The kind must be set before the first update, because Rendered picks the tag by it.
    device->m_enhanced = enhanced;
    device->m_context.SetVectorizer(device.get());
    return device;
}

void CFxMetafileDevice::Rendered(const QImage& image) {
    // A null image clears the earlier picture, so both getters answer null again.
    m_blob = image.isNull() ? QByteArray() : FrameImage(image, m_enhanced);
}

QByteArray CFxMetafileDevice::FrameImage(const QImage& image, bool enhanced) {
    QByteArray blob(kHeaderBytes, '\0');
    std::memcpy(blob.data(), enhanced ? kEnhancedTag : kWindowsTag, 4);
    // The byte order is fixed, so a blob reads the same on any processor.
    qToLittleEndian<qint32>(image.width(), blob.data() + 4);
    qToLittleEndian<qint32>(image.height(), blob.data() + 8);
    QBuffer buffer(&blob);
    // Append makes the PNG data follow the header; a plain write mode would start at byte 0 and
    // overwrite it.
    buffer.open(QIODevice::Append);
    image.save(&buffer, "PNG");
    return blob;
}

bool CFxMetafileDevice::ReadFrame(const QByteArray& blob, int& width, int& height, QImage* image) {
    // The length is tested first so that the comparisons and the two reads below stay inside the
    // blob. It is refused only when neither tag matches.
    if (blob.size() < kHeaderBytes ||
        (std::memcmp(blob.constData(), kEnhancedTag, 4) && std::memcmp(blob.constData(), kWindowsTag, 4)))
        return false;
    width = qFromLittleEndian<qint32>(blob.constData() + 4);
    height = qFromLittleEndian<qint32>(blob.constData() + 8);
    if (image)
        *image = QImage::fromData(reinterpret_cast<const uchar*>(blob.constData()) + kHeaderBytes,
                                  blob.size() - kHeaderBytes, "PNG");
    // The answer rests on the header alone; a caller who asked for the image tests it for null
    // separately.
    return width > 0 && height > 0;
}

HENHMETAFILE CFxMetafileDevice::GetEnhMetaFileW() const {
    if (m_blob.isEmpty() || !m_enhanced)
        return nullptr;
    return SetEnhMetaFileBits(UINT(m_blob.size()), reinterpret_cast<const BYTE*>(m_blob.constData()));
}

HMETAFILE CFxMetafileDevice::GetWinMetaFile() const {
    if (m_blob.isEmpty() || m_enhanced)
        return nullptr;
    return SetMetaFileBitsEx(UINT(m_blob.size()), reinterpret_cast<const BYTE*>(m_blob.constData()));
}
