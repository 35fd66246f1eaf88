#include "FxBusValueCodec.h"

#include "FxDispatch.h"
#include "FxSafeArray.h"

#include <QDataStream>
#include <QIODevice>

#include <type_traits>

namespace {

// Thrown inside the reader on a bad frame; never leaves this file.
struct BadFrame {};

// The number kinds and the type each travels as: visit gets a null pointer of that type. False for
// a kind that is no plain number.
template <class Visit> bool VisitNumber(VARTYPE vt, Visit visit) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        visit(static_cast<quint8*>(nullptr));
        return true;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        visit(static_cast<qint16*>(nullptr));
        return true;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_HRESULT:
        visit(static_cast<qint32*>(nullptr));
        return true;
    case VT_R4:
        visit(static_cast<float*>(nullptr));
        return true;
    case VT_R8:
    case VT_DATE:
        visit(static_cast<double*>(nullptr));
        return true;
    case VT_I8:
    case VT_UI8:
        visit(static_cast<qint64*>(nullptr));
        return true;
    default:
        return false;
    }
}

class Writer {
public:
    Writer(QDataStream& out, const FxBusValueCodec::ExportObject& exporter)
        : m_out(out), m_export(exporter) {}

    void Value(const VARIANT& value) {
        VARTYPE vt = value.vt;
        const bool byRef = vt & VT_BYREF;
        vt &= ~VT_BYREF;
        if (vt == VT_VARIANT && byRef) {
            Value(*value.pvarVal);
            return;
        }
        if (!(vt & VT_ARRAY) && !Travels(vt)) {
            m_out << quint16(VT_EMPTY); // a type that cannot travel goes as an empty value
            return;
        }
        m_out << quint16(vt);
        if (vt & VT_ARRAY) {
            Array(byRef ? *value.pparray : value.parray);
            return;
        }
        const void* data = byRef ? value.byref : static_cast<const void*>(&value.llVal);
        Scalar(vt, data);
    }

private:
    static bool Travels(VARTYPE vt) {
        return vt == VT_EMPTY || vt == VT_NULL || vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN ||
               vt == VT_VARIANT || (vt != VT_VOID && FxVarTypeSize(vt) != 0);
    }

    void Scalar(VARTYPE vt, const void* data) {
        switch (vt) {
        case VT_BSTR: {
            BSTR text = *static_cast<const BSTR*>(data);
            const quint32 length = SysStringLen(text);
            m_out << length;
            for (quint32 i = 0; i < length; ++i)
                m_out << quint16(text[i]);
            break;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            const FxBusObjectRef ref = m_export(*static_cast<IUnknown* const*>(data));
            m_out << ref.busName << ref.path;
            break;
        }
        case VT_VARIANT:
            Value(*static_cast<const VARIANT*>(data));
            break;
        case VT_EMPTY:
        case VT_NULL:
            break;
        default: // the numbers; a kind that cannot travel was sent as an empty value
            VisitNumber(vt, [&](auto* carried) {
                m_out << *static_cast<const std::remove_pointer_t<decltype(carried)>*>(data);
            });
            break;
        }
    }

    void Array(SAFEARRAY* array) {
        VARTYPE elementVt = VT_EMPTY;
        if (!array || FAILED(SafeArrayGetVartype(array, &elementVt))) {
            m_out << quint16(VT_EMPTY) << quint32(0);
            return;
        }
        const UINT dims = SafeArrayGetDim(array);
        m_out << quint16(elementVt) << quint32(dims);
        quint64 total = 1;
        for (UINT d = 1; d <= dims; ++d) {
            LONG lower = 0, upper = -1;
            SafeArrayGetLBound(array, d, &lower);
            SafeArrayGetUBound(array, d, &upper);
            const quint32 count = static_cast<quint32>(upper - lower + 1);
            m_out << qint32(lower) << count;
            total *= count;
        }
        void* data = nullptr;
        SafeArrayAccessData(array, &data);
        const ULONG size = SafeArrayGetElemsize(array);
        for (quint64 i = 0; i < total; ++i)
            Scalar(elementVt, static_cast<const char*>(data) + i * size);
        SafeArrayUnaccessData(array);
    }

    QDataStream& m_out;
    const FxBusValueCodec::ExportObject& m_export;
};

class Reader {
public:
    Reader(QDataStream& in, qint64 size, const FxBusValueCodec::ImportObject& importer)
        : m_in(in), m_size(size), m_import(importer) {}

    void Value(VARIANT* value, int depth) {
        if (depth > FxBusValueCodec::kMaxDepth)
            throw BadFrame();
        const VARTYPE vt = Read<quint16>();
        if (vt & VT_BYREF)
            throw BadFrame();
        if (vt & VT_ARRAY) {
            value->parray = Array(static_cast<VARTYPE>(vt & ~VT_ARRAY), depth);
            value->vt = vt;
            return;
        }
        if (vt == VT_VARIANT)
            throw BadFrame(); // a plain value is never of type VARIANT
        Scalar(vt, &value->llVal, depth);
        value->vt = vt;
    }

private:
    template <class T> T Read() {
        T value{};
        m_in >> value;
        if (m_in.status() != QDataStream::Ok)
            throw BadFrame();
        return value;
    }

    void Need(quint64 bytes) const {
        if (bytes > static_cast<quint64>(m_size - m_in.device()->pos()))
            throw BadFrame();
    }

    // Reads a value of type `vt` into `data`, which has room for it.
    void Scalar(VARTYPE vt, void* data, int depth) {
        switch (vt) {
        case VT_BSTR: {
            const quint32 length = Read<quint32>();
            if (quint64(length) * 2 > FxBusValueCodec::kMaxStringBytes)
                throw BadFrame();
            Need(quint64(length) * 2);
            std::u16string text(length, u'\0');
            for (quint32 i = 0; i < length; ++i)
                text[i] = Read<quint16>();
            *static_cast<BSTR*>(data) = SysAllocStringLen(text.data(), length);
            break;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            FxBusObjectRef ref;
            m_in >> ref.busName >> ref.path;
            if (m_in.status() != QDataStream::Ok)
                throw BadFrame();
            *static_cast<IUnknown**>(data) = ref.IsNull() ? nullptr : m_import(ref);
            break;
        }
        case VT_VARIANT:
            Value(static_cast<VARIANT*>(data), depth + 1); // one level deeper than its array
            break;
        case VT_EMPTY:
        case VT_NULL:
            break;
        default: {
            const bool number = VisitNumber(vt, [&](auto* carried) {
                using Carried = std::remove_pointer_t<decltype(carried)>;
                *static_cast<Carried*>(data) = Read<Carried>();
            });
            if (!number)
                throw BadFrame();
        }
        }
    }

    SAFEARRAY* Array(VARTYPE elementVt, int depth) {
        const VARTYPE declared = Read<quint16>();
        const quint32 dims = Read<quint32>();
        if (declared != elementVt || dims == 0 || dims > 8 || FxVarTypeSize(elementVt) == 0)
            throw BadFrame();
        std::vector<SAFEARRAYBOUND> bounds(dims);
        quint64 total = 1;
        for (quint32 d = 0; d < dims; ++d) {
            bounds[dims - 1 - d].lLbound = Read<qint32>();
            bounds[dims - 1 - d].cElements = Read<quint32>();
            total *= bounds[dims - 1 - d].cElements;
            if (total > FxBusValueCodec::kMaxElements)
                throw BadFrame();
        }
        Need(total); // every element takes at least one byte
        SAFEARRAY* array = SafeArrayCreate(elementVt, dims, bounds.data());
        if (!array)
            throw BadFrame();
        void* data = nullptr;
        SafeArrayAccessData(array, &data);
        const ULONG size = SafeArrayGetElemsize(array);
        try {
            for (quint64 i = 0; i < total; ++i)
                Scalar(elementVt, static_cast<char*>(data) + i * size, depth);
        } catch (const BadFrame&) {
            SafeArrayUnaccessData(array);
            SafeArrayDestroy(array);
            throw;
        }
        SafeArrayUnaccessData(array);
        return array;
    }

    QDataStream& m_in;
    qint64 m_size;
    const FxBusValueCodec::ImportObject& m_import;
};

} // namespace

FxBusValueCodec::FxBusValueCodec(ExportObject exporter, ImportObject importer)
    : m_export(std::move(exporter)), m_import(std::move(importer)) {}

QByteArray FxBusValueCodec::Encode(const std::vector<const VARIANT*>& values) const {
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << quint32(values.size());
    Writer writer(out, m_export);
    for (const VARIANT* value : values)
        writer.Value(*value);
    return frame;
}

HRESULT FxBusValueCodec::Decode(const QByteArray& frame, std::vector<VARIANT>* values) const {
    values->clear();
    QDataStream in(frame);
    in.setVersion(QDataStream::Qt_5_15);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    Reader reader(in, frame.size(), m_import);
    try {
        quint32 count = 0;
        in >> count;
        if (in.status() != QDataStream::Ok || count > kMaxElements || count > quint32(frame.size()))
            throw BadFrame();
        values->reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            values->emplace_back();
            VariantInit(&values->back());
            reader.Value(&values->back(), 1);
        }
        if (!in.atEnd())
            throw BadFrame();
    } catch (const BadFrame&) {
        FxClearVariants(values);
        return E_INVALIDARG;
    }
    return S_OK;
}

void FxClearVariants(std::vector<VARIANT>* values) {
    for (VARIANT& value : *values)
        VariantClear(&value);
    values->clear();
}
