// The clipboard converter of embedded drawings: which formats it offers and takes,
// the media it fills from the copied drawing, and the bytes it reads of the drawing
// formats of other CAD programs.
#include "CFxOleCopyStorages.h"
#include "CFxOleMime.h"
#include "FxClipboardFormats.h"
#include "FxCountingStorage.h"
#include "FxScriptedDataObject.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Registering a name again returns the same number, so a test can ask for a format here and
// compare it with the converter's own.
UINT Registered(const char16_t* name) {
    return RegisterClipboardFormatW(name);
}

FORMATETC Asking(UINT format, DWORD tymed = TYMED_NULL) {
    FORMATETC formatetc;
    // Clipboard format numbers fit in 16 bits, so narrowing the UINT loses nothing.
    formatetc.cfFormat = CLIPFORMAT(format);
    formatetc.dwAspect = DVASPECT_CONTENT;
    formatetc.lindex = -1;
    formatetc.tymed = tymed;
    return formatetc;
}

// The second term makes each block of 256 bytes differ from the one before: byte 0 is 0, while
// byte 256 is 1792 + 1, which is 1 as a char. A chunk that is lost, repeated or swapped therefore
// shows up in the comparison.
QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 256);
    return bytes;
}

class OleMimeTest : public ::testing::Test {
protected:
    void TearDown() override { CFxOleCopyStorages::ReleaseAll(); }
    CFxOleMime mime;
};

TEST_F(OleMimeTest, FormatsAndMimeTypesMapBothWays) {
    // The converter is not tied to this name, so it falls back to the name the format was
    // registered under. The text formats and an unregistered number give an empty type.
    const UINT foreign = Registered(u"Test Foreign Drawing");
    struct Case {
        UINT format;
        const char* mimeType;
    };
    const Case cases[] = {
        {Registered(u"Embed Source"), "Embed Source"},
        {CF_ENHMETAFILE, "Enhanced Metafile"},
        {CF_METAFILEPICT, "Windows Metafile"},
        {CF_BITMAP, "Bitmap"},
        {Registered(u"AutoCAD.r14"), "AutoCAD.r14"},
        {Registered(u"AutoCAD.r15"), "AutoCAD.r15"},
        {Registered(u"AutoCAD.r17"), "AutoCAD.r17"},
        {Registered(u"AutoCAD.r18"), "AutoCAD.r18"},
        {Registered(u"AutoCAD.r24"), "AutoCAD.r24"},
        {foreign, "Test Foreign Drawing"},
        {CF_TEXT, ""},
        {CF_UNICODETEXT, ""},
        {0xFFF0, ""},
    };
    EXPECT_EQ(mime.EmbedSourceFormat(), Registered(u"Embed Source"));
    for (const Case& c : cases)
        EXPECT_EQ(mime.mimeForFormat(Asking(c.format)), QString::fromLatin1(c.mimeType)) << c.format;
}

TEST_F(OleMimeTest, EachMimeTypeOffersTheFormatOfTheFirstNameItBeginsWith) {
    struct Case {
        const char* mimeType;
        UINT format; // 0: nothing offered
        DWORD tymed;
    };
    // Matching is by prefix and respects case: "Enhanced Metafilex" still finds its format, while
    // "embed source" finds none. The AutoCAD formats can be read but are not offered.
    const Case cases[] = {
        {"Embed Source", mime.EmbedSourceFormat(), TYMED_ISTORAGE},
        {"Enhanced Metafile", CF_ENHMETAFILE, TYMED_ENHMF},
        {"Enhanced Metafilex", CF_ENHMETAFILE, TYMED_ENHMF},
        {"Windows Metafile", CF_METAFILEPICT, TYMED_MFPICT},
        {"Bitmap", CF_BITMAP, TYMED_GDI},
        {"text/plain", 0, 0},
        {"embed source", 0, 0},
        {"AutoCAD.r18", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        const QVector<FORMATETC> formats = mime.formatsForMime(QString::fromLatin1(c.mimeType), nullptr);
        if (!c.format) {
            EXPECT_TRUE(formats.isEmpty()) << c.mimeType;
            continue;
        }
        ASSERT_EQ(formats.size(), 1) << c.mimeType;
        EXPECT_EQ(formats[0].cfFormat, c.format) << c.mimeType;
        EXPECT_EQ(formats[0].tymed, c.tymed) << c.mimeType;
        EXPECT_EQ(formats[0].dwAspect, DVASPECT_CONTENT);
        EXPECT_EQ(formats[0].lindex, -1);
        EXPECT_EQ(formats[0].ptd, nullptr);
    }
}

TEST_F(OleMimeTest, ItRendersTheStoragePicturesAndNothingElse) {
    for (UINT format :
         {mime.EmbedSourceFormat(), UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT), UINT(CF_BITMAP)})
        EXPECT_TRUE(mime.canConvertFromMime(Asking(format), nullptr)) << format;
    // These are not rendered although the AutoCAD format does have a MIME type: that one is only
    // ever read from the clipboard.
    for (UINT format : {UINT(CF_TEXT), UINT(CF_DIB), Registered(u"AutoCAD.r18")})
        EXPECT_FALSE(mime.canConvertFromMime(Asking(format), nullptr)) << format;
}

TEST_F(OleMimeTest, EveryRenderingOfTheCopiedStorageHandsOutOneMoreReference) {
    FxCountingStorage storage;
    QMimeData data;
    // The MIME data holds only a token that stands for the storage. Keep takes over the caller's
    // reference and adds none, so the count is still 1 here.
    data.setData(QStringLiteral("Embed Source"), CFxOleCopyStorages::Keep(&storage));
    for (int i = 1; i <= 3; ++i) {
        STGMEDIUM medium;
        ASSERT_TRUE(mime.convertFromMime(Asking(mime.EmbedSourceFormat()), &data, &medium));
        EXPECT_EQ(medium.tymed, TYMED_ISTORAGE);
        EXPECT_EQ(medium.pstg, &storage);
        // Each rendering adds one reference for the receiver: 2, 3 and 4 after the three rounds.
        EXPECT_EQ(storage.count, 1 + i);
    }
    STGMEDIUM medium;
    ASSERT_TRUE(mime.convertFromMime(Asking(mime.EmbedSourceFormat()), &data, &medium));
    ReleaseStgMedium(&medium);
    EXPECT_EQ(storage.count, 4) << "the receiver's release gives its reference back";
    CFxOleCopyStorages::ReleaseAll();
    // The fourth rendering raised the count to 5 and its release brought it back to 4. Dropping
    // the kept copy takes one more, which leaves the three references of the loop's media.
    EXPECT_EQ(storage.count, 3);
}

// Data that names no live copy, whatever it holds, renders nothing.
TEST_F(OleMimeTest, EmbedSourceDataThatNamesNoLiveCopyRendersNothing) {
    FxCountingStorage first;
    FxCountingStorage second;
    const QByteArray firstToken = CFxOleCopyStorages::Keep(&first);
    const QByteArray secondToken = CFxOleCopyStorages::Keep(&second);
    EXPECT_EQ(first.count, 0) << "a new copy releases the storage of the one before";
    EXPECT_EQ(firstToken.size(), 4);
    EXPECT_NE(firstToken, secondToken);
    // In order: the token of a replaced copy, no bytes, too few bytes, the live token with one
    // byte too many, and a wrong value of twice the length. The token has to match as a whole, not
    // just at its beginning.
    const QByteArray cases[] = {firstToken, QByteArray(), QByteArray("\x01\x02\x03", 3), secondToken + 'x',
                                QByteArray(8, '\xff')};
    for (const QByteArray& bytes : cases) {
        QMimeData data;
        data.setData(QStringLiteral("Embed Source"), bytes);
        STGMEDIUM medium;
        EXPECT_FALSE(mime.convertFromMime(Asking(mime.EmbedSourceFormat()), &data, &medium))
            << bytes.toHex().data();
        EXPECT_EQ(medium.tymed, TYMED_NULL);
    }
    // The live copy was never handed out, so the failed attempts have left its count alone.
    EXPECT_EQ(second.count, 1);
}

TEST_F(OleMimeTest, PicturesAreMadeFromAllTheirBytesEvenWhenThereAreNone) {
    // The extra zero byte at the end, and the one at the start of the pattern, would be lost if
    // the data were ever handled as a terminated string.
    const QByteArray enhanced = Pattern(300) + '\0';
    QMimeData data;
    data.setData(QStringLiteral("Enhanced Metafile"), enhanced);
    data.setData(QStringLiteral("Windows Metafile"), Pattern(120));

    STGMEDIUM medium;
    ASSERT_TRUE(mime.convertFromMime(Asking(CF_ENHMETAFILE), &data, &medium));
    EXPECT_EQ(medium.tymed, TYMED_ENHMF);
    // Without a buffer the call returns only the size, which is then used for the real read.
    QByteArray bytes(int(GetEnhMetaFileBits(medium.hEnhMetaFile, 0, nullptr)), '\0');
    GetEnhMetaFileBits(medium.hEnhMetaFile, UINT(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    EXPECT_EQ(bytes, enhanced);
    ReleaseStgMedium(&medium);

    ASSERT_TRUE(mime.convertFromMime(Asking(CF_METAFILEPICT), &data, &medium));
    EXPECT_EQ(medium.tymed, TYMED_MFPICT);
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
    bytes = QByteArray(int(GetMetaFileBitsEx(picture->hMF, 0, nullptr)), '\0');
    GetMetaFileBitsEx(picture->hMF, UINT(bytes.size()), bytes.data());
    EXPECT_EQ(bytes, Pattern(120));
    GlobalUnlock(medium.hMetaFilePict);
    ReleaseStgMedium(&medium);

    QMimeData empty;
    // Missing data is not an error for pictures: the result is a valid medium whose metafile has
    // no bytes.
    ASSERT_TRUE(mime.convertFromMime(Asking(CF_ENHMETAFILE), &empty, &medium));
    EXPECT_EQ(medium.tymed, TYMED_ENHMF);
    EXPECT_EQ(GetEnhMetaFileBits(medium.hEnhMetaFile, 0, nullptr), 0u);
    ReleaseStgMedium(&medium);
}

TEST_F(OleMimeTest, BitmapsAndOtherFormatsAreNotRendered) {
    QMimeData data;
    data.setData(QStringLiteral("Bitmap"), "bits");
    STGMEDIUM medium;
    EXPECT_FALSE(mime.convertFromMime(Asking(CF_BITMAP), &data, &medium));
    // For a bitmap the medium's type is filled in even though the conversion fails, and its handle
    // is null. A format the converter does not know leaves the medium untouched, as checked below.
    EXPECT_EQ(medium.tymed, TYMED_GDI);
    EXPECT_EQ(medium.hBitmap, nullptr);
    STGMEDIUM untouched;
    EXPECT_FALSE(mime.convertFromMime(Asking(CF_TEXT), &data, &untouched));
    EXPECT_EQ(untouched.tymed, TYMED_NULL);
}

// Whatever the format, the clipboard is asked whether it offers it as a storage.
TEST_F(OleMimeTest, TheClipboardIsAskedForTheFormatOfTheMimeTypeAsAStorage) {
    struct Case {
        const char* mimeType;
        UINT format; // 0: not asked
    };
    const Case cases[] = {
        {"Embed Source", mime.EmbedSourceFormat()},
        {"AutoCAD.r14", Registered(u"AutoCAD.r14")},
        {"AutoCAD.r24", Registered(u"AutoCAD.r24")},
        {"AutoCAD.r17 drawing", Registered(u"AutoCAD.r17")},
        {"Enhanced Metafile", CF_ENHMETAFILE},
        {"Windows Metafile", CF_METAFILEPICT},
        {"Bitmap", CF_BITMAP},
        {"text/plain", 0},
    };
    for (const Case& c : cases) {
        FxScriptedDataObject offered;
        // Offers the same format, but only in global memory; the converter must turn it down
        // because it asks for a storage.
        FxScriptedDataObject hglobalOnly;
        if (c.format) {
            offered.Add(c.format, TYMED_ISTORAGE, QByteArray());
            hglobalOnly.Add(c.format, TYMED_HGLOBAL, "x");
        }
        const QString mimeType = QString::fromLatin1(c.mimeType);
        EXPECT_EQ(mime.canConvertToMime(mimeType, &offered), c.format != 0) << c.mimeType;
        EXPECT_FALSE(mime.canConvertToMime(mimeType, &hglobalOnly)) << c.mimeType;
        if (!c.format) {
            // A type without a format is rejected before the clipboard is asked anything.
            EXPECT_TRUE(offered.queried.isEmpty());
            continue;
        }
        ASSERT_EQ(offered.queried.size(), 1) << c.mimeType;
        EXPECT_EQ(offered.queried[0].cfFormat, c.format) << c.mimeType;
        EXPECT_EQ(offered.queried[0].tymed, TYMED_ISTORAGE) << c.mimeType;
    }
}

TEST_F(OleMimeTest, ReleaseFormatsAreReadWholeFromGlobalMemoryOrAStream) {
    struct Case {
        const char* name;
        const char16_t* format;
        DWORD tymed;
        int size;
    };
    // The sizes test where reading stops: in the middle of a chunk, exactly at the end of one,
    // within the first, and at once. In the exact case the reader learns that the stream has ended
    // only when a further read brings nothing.
    const Case cases[] = {
        {"stream of several chunks", u"AutoCAD.r18", TYMED_ISTREAM, 10000},
        {"stream of whole chunks", u"AutoCAD.r17", TYMED_ISTREAM, 8192},
        {"stream shorter than a chunk", u"AutoCAD.r15", TYMED_ISTREAM, 10},
        {"empty stream", u"AutoCAD.r24", TYMED_ISTREAM, 0},
        {"global memory", u"AutoCAD.r14", TYMED_HGLOBAL, 5000},
    };
    for (const Case& c : cases) {
        FxScriptedDataObject clipboard;
        clipboard.Add(Registered(c.format), c.tymed, Pattern(c.size));
        const QVariant value =
            mime.convertToMime(QString::fromUtf16(c.format), &clipboard, QVariant::ByteArray);
        // An empty stream still has to give a byte array, only one without bytes, and not an
        // invalid value.
        ASSERT_EQ(value.type(), QVariant::ByteArray) << c.name;
        EXPECT_EQ(value.toByteArray(), Pattern(c.size)) << c.name;
        ASSERT_FALSE(clipboard.asked.isEmpty());
        EXPECT_EQ(clipboard.asked[0].tymed, TYMED_HGLOBAL) << "global memory is asked for first";
    }
}

TEST_F(OleMimeTest, PicturesStoragesAndUnknownTypesAreNeverRead) {
    // The clipboard does hold data for these formats in global memory, so the invalid results
    // below come from the MIME type and not from missing data.
    FxScriptedDataObject clipboard;
    for (UINT format :
         {mime.EmbedSourceFormat(), UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT), UINT(CF_BITMAP)})
        clipboard.Add(format, TYMED_HGLOBAL, "data");
    for (const char* mimeType :
         {"Embed Source", "Enhanced Metafile", "Windows Metafile", "Bitmap", "text/plain"})
        EXPECT_FALSE(
            mime.convertToMime(QString::fromLatin1(mimeType), &clipboard, QVariant::ByteArray).isValid())
            << mimeType;
    EXPECT_TRUE(clipboard.asked.isEmpty());

    const QVariant missing =
        mime.convertToMime(QStringLiteral("AutoCAD.r18"), &clipboard, QVariant::ByteArray);
    // A format that can be read but is absent from the clipboard gives an empty byte array, while
    // the types above give an invalid value.
    EXPECT_EQ(missing.type(), QVariant::ByteArray);
    EXPECT_TRUE(missing.toByteArray().isEmpty());
    EXPECT_EQ(clipboard.asked.size(), 2) << "global memory, then a stream";
}

} // namespace
