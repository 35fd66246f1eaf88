#include "FxItemLookup.h"

#include "FxAtlBase.h"
#include "FxErrorDescription.h"

#include <QCoreApplication>
#include <QString>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("FxItemLookup", text);
}

// A name as the words show it: a long one is cut, so that the answer stays a line.
QString Shown(const std::u16string& name) {
    constexpr size_t kLongest = 200;
    const QString text = QString::fromStdU16String(name.substr(0, kLongest));
    return name.size() > kLongest ? text + QChar(0x2026) : text;
}

HRESULT NoItem(const QString& words) {
    return FxReportError(DISP_E_BADINDEX, words.toStdU16String());
}

HRESULT NoItemNamed(const std::u16string& name) {
    return NoItem(Tr("no item named \"%1\"").arg(Shown(name)));
}

HRESULT NoItemAt(long position) {
    return NoItem(Tr("no item at position %1").arg(position));
}

// A number that is no position of any collection (negative, too large for one, or a NaN), as the
// words show it.
HRESULT NoItemAtNumber(const VARIANT& index) {
    CComVariant number;
    if (FAILED(VariantChangeType(&number, &index, 0, VT_R8)))
        return NoItem(Tr("no item with that index"));
    return NoItem(Tr("no item at position %1").arg(number.dblVal, 0, 'g', 17));
}

HRESULT NotAnIndex() {
    return FxReportError(DISP_E_TYPEMISMATCH,
                         Tr("an index is a position counted from 0 or a name").toStdU16String());
}

bool IsText(const VARIANT& index) {
    return (index.vt & ~VT_BYREF) == VT_BSTR;
}

} // namespace

HRESULT FxLookUpItem(const VARIANT& index, const std::function<bool(const std::u16string& name)>& byName,
                     const std::function<bool(long position)>& byPosition) {
    if (IsText(index)) {
        CComVariant text;
        const HRESULT hr = VariantChangeType(&text, &index, 0, VT_BSTR);
        if (FAILED(hr))
            return hr;
        const std::u16string name =
            text.bstrVal ? std::u16string(text.bstrVal, SysStringLen(text.bstrVal)) : std::u16string();
        if (byName && byName(name))
            return S_OK;
        // A text that names nothing may still read as a position ("2").
        CComVariant position;
        if (SUCCEEDED(VariantChangeType(&position, &index, 0, VT_I4)) && position.lVal >= 0 &&
            byPosition(position.lVal))
            return S_OK;
        return NoItemNamed(name);
    }
    CComVariant number;
    if (FAILED(VariantChangeType(&number, &index, 0, VT_R8)))
        return NotAnIndex();
    CComVariant position;
    if (FAILED(VariantChangeType(&position, &index, 0, VT_I4)))
        return NoItemAtNumber(index);
    if (position.lVal >= 0 && byPosition(position.lVal))
        return S_OK;
    return NoItemAt(position.lVal);
}
