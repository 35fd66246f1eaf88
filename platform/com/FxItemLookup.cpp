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

} // namespace

HRESULT FxReportNoItem(const VARIANT& index) {
    CComVariant text;
    if ((index.vt & ~VT_BYREF) == VT_BSTR && SUCCEEDED(VariantChangeType(&text, &index, 0, VT_BSTR)))
        return NoItemNamed(text.bstrVal ? std::u16string(text.bstrVal, SysStringLen(text.bstrVal))
                                        : std::u16string());
    CComVariant position;
    if (SUCCEEDED(VariantChangeType(&position, &index, 0, VT_I4)))
        return NoItemAt(position.lVal);
    return NoItem(Tr("no item with that index"));
}

HRESULT FxLookUpItem(const VARIANT& index, const std::function<bool(const std::u16string& name)>& byName,
                     const std::function<bool(long position)>& byPosition) {
    const bool isText = (index.vt & ~VT_BYREF) == VT_BSTR;
    std::u16string name;
    if (isText) {
        CComVariant text;
        const HRESULT hr = VariantChangeType(&text, &index, 0, VT_BSTR);
        if (FAILED(hr))
            return hr;
        if (text.bstrVal)
            name.assign(text.bstrVal, SysStringLen(text.bstrVal));
        if (byName && byName(name))
            return S_OK;
    }
    CComVariant position;
    const HRESULT converted = VariantChangeType(&position, &index, 0, VT_I4);
    if (FAILED(converted))
        return isText && byName ? NoItemNamed(name) : converted;
    if (position.lVal >= 0 && byPosition(position.lVal))
        return S_OK;
    return isText && byName ? NoItemNamed(name) : NoItemAt(position.lVal);
}
