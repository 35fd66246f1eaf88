/*
 * Builds typed values, writes them as text and compares them. Each From function sets a type tag
 * and the field that goes with it; GetString and the comparison switch on that tag to choose what
 * to read. A collection is copied into a shared constant object, so later changes to the caller's
 * list don't reach the value. Both operations recurse through collection elements.
 */
#include "CFxVariant.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

CFxVariant CFxVariant::FromReal(double value) {
    CFxVariant v;
    v.m_type = kReal;
    v.m_real = value;
    return v;
}

CFxVariant CFxVariant::FromString(const CFxString& value) {
    CFxVariant v;
    v.m_type = kString;
    v.m_string = value;
    return v;
}

CFxVariant CFxVariant::FromInteger(int value) {
    CFxVariant v;
    v.m_type = kInteger;
    v.m_integer = value;
    return v;
}

CFxVariant CFxVariant::FromColor(int colorIndex) {
    CFxVariant v = FromInteger(colorIndex);
    v.m_type = kColor;
    return v;
}

CFxVariant CFxVariant::FromTrueColor(unsigned rgb) {
    CFxVariant v = FromColor(static_cast<int>(rgb & 0xFFFFFF));
    v.m_trueColor = true;
    return v;
}

CFxVariant CFxVariant::FromCollection(const CFxVariantCollection& collection) {
    CFxVariant v;
    v.m_type = kCollection;
    v.m_collection = std::make_shared<const CFxVariantCollection>(collection);
    return v;
}

CFxString CFxVariant::GetString() const {
    switch (m_type) {
    case kReal: {
        QString text = QString::number(m_real, 'f', 4);
        // The point test protects whole numbers: 100 goes from "100.0000" to "100." to "100" and
        // stops there.
        while (text.contains(QLatin1Char('.')) &&
               (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
            text.chop(1);
        // Small negatives such as -0.00001 round to "-0.0000" and are trimmed to "-0".
        return text == QLatin1String("-0") ? CFxString(QStringLiteral("0")) : CFxString(text);
    }
    case kString:
        return m_string;
    case kColor:
        if (m_trueColor)
            return CFxString(QStringLiteral("%1,%2,%3")
                                 .arg((m_integer >> 16) & 0xFF)
                                 .arg((m_integer >> 8) & 0xFF)
                                 .arg(m_integer & 0xFF));
        return CFxString(QString::number(m_integer));
    case kInteger:
        return CFxString(QString::number(m_integer));
    case kCollection: {
        const int current = m_collection->GetCurrentIndex();
        // With no current element the index is -1, which GetAt would answer by throwing.
        return current < 0 ? CFxString() : m_collection->GetAt(current).GetValue().GetString();
    }
    default:
        return CFxString();
    }
}

bool CFxVariant::operator==(const CFxVariant& other) const {
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case kReal:
        // Exact comparison: 1.00001 and 1.00002 both print as "1" yet differ.
        return m_real == other.m_real;
    case kString:
        return m_string == other.m_string;
    case kInteger:
    case kColor:
        // The flag separates colour index 255 from true colour 0x0000FF, which store the same
        // integer.
        return m_integer == other.m_integer && m_trueColor == other.m_trueColor;
    case kCollection: {
        const CFxVariantCollection& a = *m_collection;
        const CFxVariantCollection& b = *other.m_collection;
        if (a.GetCount() != b.GetCount() || a.GetCurrentIndex() != b.GetCurrentIndex())
            return false;
        // Counts already match, so both hold the same numbers and no elements need making. A
        // numbered and an ordinary list are still compared element by element.
        if (a.IsNumbered() && b.IsNumbered())
            return true;
        for (int i = 0; i < a.GetCount(); ++i)
            if (a.GetAt(i).GetValue() != b.GetAt(i).GetValue())
                return false;
        return true;
    }
    default:
        return true;
    }
}

CFxVariantCollection CFxVariantCollection::Numbered(int count) {
    CFxVariantCollection numbers;
    numbers.m_numbered = std::max(count, 0);
    return numbers;
}

void CFxVariantCollection::Append(const CFxVariant& value) {
    // Numbers appended to a numbered collection become elements of their own.
    for (int i = 0; i < m_numbered; ++i)
        m_elements.emplace_back(CFxVariant::FromInteger(i + 1));
    // GetCount and GetAt consult m_numbered first; left set, it would hide the stored elements.
    // Numbered(3) plus one value now counts 4.
    m_numbered = 0;
    m_elements.emplace_back(value);
}

CFxVariantCollectionElement CFxVariantCollection::GetAt(int index) const {
    if (m_numbered > 0) {
        if (index < 0 || index >= m_numbered)
            throw std::out_of_range("CFxVariantCollection::GetAt");
        return CFxVariantCollectionElement(CFxVariant::FromInteger(index + 1));
    }
    // A negative index converts to a huge unsigned one, so at() throws out_of_range here too.
    return m_elements.at(index);
}
