// Registered clipboard formats and the converter list that the clipboard asks.
#include "FxClipboardFormats.h"
#include "FxWindowsMime.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

UINT Register(const char16_t* name) {
    return RegisterClipboardFormatW(name);
}

QString NameOf(UINT format, int capacity = 64) {
    // Holds at least one unit so that data() is a real buffer even for capacity 0, while the call
    // still receives the capacity as given. The '#' filling would show up in the result if the
    // reported length ran past the written name.
    std::u16string buffer(std::size_t(capacity > 0 ? capacity : 1), u'#');
    const int length = GetClipboardFormatNameW(format, buffer.data(), capacity);
    return length ? QString::fromUtf16(buffer.data(), length) : QString();
}

TEST(ClipboardFormatsTest, NamesGetStableIdsFromTheRegisteredRange) {
    const UINT first = Register(u"Test Format One");
    const UINT second = Register(u"Test Format Two");
    // Windows reserves 0xC000 to 0xFFFF for registered formats; standard ones lie below.
    EXPECT_GE(first, 0xC000u);
    EXPECT_NE(first, second);
    EXPECT_EQ(Register(u"Test Format One"), first);
    EXPECT_EQ(Register(u"TEST FORMAT ONE"), first) << "names compare without regard to case";
    // The later registration in capitals found the same id and left the first spelling in place.
    EXPECT_EQ(NameOf(first), QStringLiteral("Test Format One"));
    EXPECT_EQ(Register(u""), 0u);
    EXPECT_EQ(Register(nullptr), 0u);
}

TEST(ClipboardFormatsTest, StandardAndUnknownIdsHaveNoName) {
    const UINT registered = Register(u"Test Format Named");
    struct Case {
        const char* name;
        UINT format;
        int capacity;
        const char* expected;
    };
    // The capacity includes the terminator: 5 leaves room for the four letters "Test", and 1
    // leaves room for none, which reads as no name.
    const Case cases[] = {
        {"standard text", 1, 64, ""},
        {"standard picture", 14, 64, ""},
        {"unused registered id", 0xFFFF, 64, ""},
        {"no room at all", registered, 0, ""},
        {"room for the terminator only", registered, 1, ""},
        {"cut to the buffer", registered, 5, "Test"},
        {"whole name", registered, 64, "Test Format Named"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(c.format, c.capacity), QString::fromLatin1(c.expected)) << c.name;
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    // Capacity 3 gives two letters and the terminator, and the returned length leaves the
    // terminator out.
    EXPECT_EQ(GetClipboardFormatNameW(registered, buffer, 3), 2);
    EXPECT_EQ(buffer[2], u'\0');
}

// Takes one registered format, named after the converter.
class NamedConverter : public FxWindowsMime {
public:
    // Converters built with the same name get the same format id, which lets the test below make
    // two of them compete.
    explicit NamedConverter(const QString& name) : m_name(name), m_format(registerMimeType(name)) {}
    bool canConvertFromMime(const FORMATETC& formatetc, const QMimeData*) const override {
        // Decides by the format id alone and never touches the data, so the tests can pass null
        // for it.
        return formatetc.cfFormat == m_format;
    }
    bool convertFromMime(const FORMATETC&, const QMimeData*, STGMEDIUM*) const override { return false; }
    QVector<FORMATETC> formatsForMime(const QString& mimeType, const QMimeData*) const override {
        QVector<FORMATETC> formats;
        if (mimeType == m_name) {
            FORMATETC format;
            // CLIPFORMAT has 16 bits, enough for registered ids, which end at 0xFFFF.
            format.cfFormat = CLIPFORMAT(m_format);
            formats.append(format);
        }
        return formats;
    }
    bool canConvertToMime(const QString& mimeType, IDataObject*) const override { return mimeType == m_name; }
    QVariant convertToMime(const QString&, IDataObject*, QVariant::Type) const override { return QVariant(); }
    QString mimeForFormat(const FORMATETC&) const override { return m_name; }
    UINT Format() const { return m_format; }

private:
    QString m_name;
    UINT m_format;
};

TEST(WindowsMimeTest, ConvertersEnterTheListWhileTheyLiveAndTheNewestWins) {
    // The list is shared by the process and may already hold converters, so sizes are compared
    // with this start value.
    const int before = FxWindowsMime::converters().size();
    auto older = std::make_unique<NamedConverter>(QStringLiteral("Test Shared"));
    auto newer = std::make_unique<NamedConverter>(QStringLiteral("Test Shared"));
    auto other = std::make_unique<NamedConverter>(QStringLiteral("Test Other"));
    EXPECT_EQ(FxWindowsMime::converters().size(), before + 3);
    // The list is ordered newest first, and lookups rely on that order.
    EXPECT_EQ(FxWindowsMime::converters().first(), other.get());

    FORMATETC shared;
    shared.cfFormat = CLIPFORMAT(older->Format());
    // Both older and newer accept this id; newer stands ahead in the list and is asked first.
    EXPECT_EQ(FxWindowsMime::converterFromMime(shared, nullptr), newer.get());
    EXPECT_EQ(FxWindowsMime::converterToMime(QStringLiteral("Test Shared"), nullptr), newer.get());
    EXPECT_EQ(FxWindowsMime::converterToMime(QStringLiteral("text/plain"), nullptr), nullptr);

    QMimeData data;
    data.setData(QStringLiteral("Test Other"), "x");
    data.setData(QStringLiteral("text/plain"), "y");
    const QVector<FORMATETC> formats = FxWindowsMime::allFormatsForMime(&data);
    // No converter takes text/plain, so it adds no entry and only the format of other remains.
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].cfFormat, other->Format());

    newer.reset();
    // Destroying newer took it out of the list, so the same lookup now falls through to older.
    EXPECT_EQ(FxWindowsMime::converterFromMime(shared, nullptr), older.get());
    older.reset();
    other.reset();
    EXPECT_EQ(FxWindowsMime::converters().size(), before);
    // With both converters gone nobody accepts the id, although the format name itself stays
    // registered.
    EXPECT_EQ(FxWindowsMime::converterFromMime(shared, nullptr), nullptr);
}

} // namespace
