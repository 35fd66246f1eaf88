/*
 * Converts lists of VARIANTs to byte frames and back. Encode writes a count and lets Writer append
 * each value through Bytes; Decode lets Reader walk the same layout with a position that is
 * checked against the frame's size before bytes are taken. Both sides share VisitNumber, so a
 * number has the same width written and read. Objects pass through the two callbacks given to the
 * constructor. Bad input is reported inside by exceptions, which Decode turns into E_INVALIDARG
 * after freeing what was read. A change to the layout must be made in Writer and Reader together.
 */
#include "FxBusValueCodec.h"

#include "FxDispatch.h"
#include "FxSafeArray.h"

#include <cstring>
#include <type_traits>

namespace {

// Thrown inside the reader on a bad frame; never leaves this file.
struct BadFrame {};
// A text longer than a value on the bus carries, refused by its length.
struct TextTooLong {
    // In characters, not bytes.
    quint64 length;
};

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

// Big-endian numbers appended to a frame.
class Bytes {
public:
    explicit Bytes(QByteArray& frame) : m_frame(frame) {}
    template <class T> void Put(T value) {
        static_assert(std::is_integral<T>::value, "whole numbers only");
        char bytes[sizeof(T)];
        using Unsigned = std::make_unsigned_t<T>;
        // Works on the unsigned form so that the shifts bring in no sign bits. The lowest byte is
        // stored last: 0x0102 gives 01 02.
        Unsigned bits = static_cast<Unsigned>(value);
        for (int i = int(sizeof(T)) - 1; i >= 0; --i) {
            bytes[i] = static_cast<char>(bits & 0xff);
            bits = static_cast<Unsigned>(bits >> 8);
        }
        m_frame.append(bytes, int(sizeof(T)));
    }
    void Put(float value) {
        quint32 bits;
        // The bit pattern is copied, not the value converted, so 1.0f goes out as 3F 80 00 00 and
        // NaNs keep their form.
        std::memcpy(&bits, &value, sizeof bits);
        Put(bits);
    }
    void Put(double value) {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        Put(bits);
    }
    // UTF-16 code units, each big-endian.
    void PutUnits(const char16_t* units, quint32 count) {
        const int start = m_frame.size();
        m_frame.resize(start + int(count) * 2);
        char* out = m_frame.data() + start;
        for (quint32 i = 0; i < count; ++i) {
            out[2 * i] = static_cast<char>(units[i] >> 8);
            out[2 * i + 1] = static_cast<char>(units[i] & 0xff);
        }
    }
    // A name as its byte count (0xFFFFFFFF for none) and its UTF-16 code units.
    void PutName(const QString& name) {
        // A null name and an empty one stay distinct: null writes the marker, empty writes a
        // length of 0. The text "ab" writes 4, then 00 61 00 62.
        if (name.isNull()) {
            Put(quint32(0xffffffff));
            return;
        }
        Put(quint32(name.size()) * 2);
        PutUnits(reinterpret_cast<const char16_t*>(name.utf16()), quint32(name.size()));
    }

private:
    QByteArray& m_frame;
};

// Keeps a reference to the exporter, so it must not outlive the codec; Encode uses it as a local
// only.
class Writer {
public:
    Writer(QByteArray& frame, const FxBusValueCodec::ExportObject& exporter)
        : m_out(frame), m_export(exporter) {}

    void Value(const VARIANT& value) {
        VARTYPE vt = value.vt;
        const bool byRef = vt & VT_BYREF;
        vt &= ~VT_BYREF;
        // A reference to a VARIANT is followed and the inner value written in its place, as Reader
        // refuses a bare VT_VARIANT.
        if (vt == VT_VARIANT && byRef) {
            Value(*value.pvarVal);
            return;
        }
        // Arrays skip this test, because Array checks them with FxSafeArrayIsKnown.
        if (!(vt & VT_ARRAY) && !Travels(vt)) {
            m_out.Put(quint16(VT_EMPTY)); // a type that cannot travel goes as an empty value
            return;
        }
        // The type goes out without VT_BYREF, which Reader would refuse.
        m_out.Put(quint16(vt));
        if (vt & VT_ARRAY) {
            Array(byRef ? *value.pparray : value.parray);
            return;
        }
        // The members of the VARIANT's union share one address, so `llVal` serves for whichever
        // kind is stored, and Scalar can treat variables, references and array elements alike.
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
            m_out.Put(length);
            m_out.PutUnits(text, length);
            break;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            // The exporter is also called for a null object; its empty reference is read back as
            // null.
            const FxBusObjectRef ref = m_export(*static_cast<IUnknown* const*>(data));
            m_out.PutName(ref.busName);
            m_out.PutName(ref.path);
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
                using Carried = std::remove_pointer_t<decltype(carried)>;
                Carried number;
                std::memcpy(&number, data, sizeof number);
                m_out.Put(number);
            });
            break;
        }
    }

    // The array is checked once and then read directly: it is the caller's for the whole call.
    void Array(SAFEARRAY* array) {
        VARTYPE elementVt = VT_EMPTY;
        // An array that is not recognised is never read: it goes out with zero dimensions, a form
        // that Reader::Array refuses.
        if (!FxSafeArrayIsKnown(array, &elementVt)) {
            m_out.Put(quint16(VT_EMPTY));
            m_out.Put(quint32(0));
            return;
        }
        const UINT dims = array->cDims;
        m_out.Put(quint16(elementVt));
        m_out.Put(quint32(dims));
        quint64 total = 1;
        // For two dimensions this writes `rgsabound[1]`, then `rgsabound[0]`, so the frame lists
        // the first dimension first. Reader::Array undoes the swap.
        for (UINT d = 1; d <= dims; ++d) { // bounds are stored last dimension first
            const SAFEARRAYBOUND& bound = array->rgsabound[dims - d];
            m_out.Put(qint32(bound.lLbound));
            m_out.Put(quint32(bound.cElements));
            total *= bound.cElements;
        }
        // Elements go in memory order. A dimension with no elements makes the total 0, and nothing
        // follows the bounds.
        for (quint64 i = 0; i < total; ++i)
            Scalar(elementVt, static_cast<const char*>(array->pvData) + i * array->cbElements);
    }

    Bytes m_out;
    const FxBusValueCodec::ExportObject& m_export;
};

class Reader {
public:
    Reader(const QByteArray& frame, const FxBusValueCodec::ImportObject& importer)
        : m_data(reinterpret_cast<const uchar*>(frame.constData())), m_size(quint64(frame.size())),
          m_import(importer) {}

    bool AtEnd() const { return m_pos == m_size; }

    template <class T> T Read() {
        static_assert(std::is_integral<T>::value, "whole numbers only");
        Need(sizeof(T));
        using Unsigned = std::make_unsigned_t<T>;
        Unsigned bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<Unsigned>((bits << 8) | m_data[m_pos + i]);
        m_pos += sizeof(T);
        return static_cast<T>(bits);
    }

    void Value(VARIANT* value, int depth) {
        // Decode starts at depth 1 and only a VARIANT inside an array adds a level, so the eighth
        // level is accepted and the ninth refused. This bounds the recursion.
        if (depth > FxBusValueCodec::kMaxDepth)
            throw BadFrame();
        const VARTYPE vt = Read<quint16>();
        if (vt & VT_BYREF)
            throw BadFrame();
        if (vt & VT_ARRAY) {
            value->parray = Array(static_cast<VARTYPE>(vt & ~VT_ARRAY), depth);
            // The type is set only once the value is complete. If reading throws, the VARIANT is
            // still VT_EMPTY and clearing it touches no half-read pointer.
            value->vt = vt;
            return;
        }
        if (vt == VT_VARIANT)
            throw BadFrame(); // a plain value is never of type VARIANT
        Scalar(vt, &value->llVal, depth);
        value->vt = vt;
    }

private:
    void Need(quint64 bytes) const {
        // Compares with what is left instead of adding to the position, so a huge count cannot
        // wrap round. `m_pos` never passes `m_size`, so the subtraction cannot wrap either.
        if (bytes > m_size - m_pos)
            throw BadFrame();
    }

    template <class T> T ReadNumber() {
        if constexpr (std::is_same<T, float>::value) {
            const quint32 bits = Read<quint32>();
            float number;
            std::memcpy(&number, &bits, sizeof number);
            return number;
        } else if constexpr (std::is_same<T, double>::value) {
            const quint64 bits = Read<quint64>();
            double number;
            std::memcpy(&number, &bits, sizeof number);
            return number;
        } else {
            return Read<T>();
        }
    }

    // UTF-16 code units, each big-endian.
    void ReadUnits(char16_t* units, quint32 count) {
        Need(quint64(count) * 2);
        for (quint32 i = 0; i < count; ++i)
            units[i] = static_cast<char16_t>((m_data[m_pos + 2 * i] << 8) | m_data[m_pos + 2 * i + 1]);
        m_pos += quint64(count) * 2;
    }

    QString ReadName() {
        const quint32 bytes = Read<quint32>();
        if (bytes == 0xffffffff)
            return QString();
        if (bytes % 2)
            throw BadFrame();
        // Checked before the string is allocated, so a false length cannot ask for more memory
        // than the frame has bytes.
        Need(bytes);
        QString name(int(bytes / 2), Qt::Uninitialized);
        ReadUnits(reinterpret_cast<char16_t*>(name.data()), bytes / 2);
        return name;
    }

    // Reads a value of type `vt` into `data`, which has room for it.
    void Scalar(VARTYPE vt, void* data, int depth) {
        switch (vt) {
        case VT_BSTR: {
            const quint32 length = Read<quint32>();
            // The limit comes before the check of the remaining bytes, so an overlong text is
            // reported with its length even if its characters are absent. The longest accepted is
            // 8,388,608 characters, at two bytes each.
            if (quint64(length) * 2 > FxBusValueCodec::kMaxStringBytes)
                throw TextTooLong{length};
            Need(quint64(length) * 2);
            BSTR text = SysAllocStringLen(nullptr, length);
            if (!text)
                throw BadFrame();
            ReadUnits(text, length);
            *static_cast<BSTR*>(data) = text;
            break;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            FxBusObjectRef ref;
            ref.busName = ReadName();
            ref.path = ReadName();
            *static_cast<IUnknown**>(data) = ref.IsNull() ? nullptr : m_import(ref);
            // The importer's reference passes to the VARIANT or array element that holds the
            // pointer. An empty path alone makes a reference null.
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
                const Carried value = ReadNumber<Carried>();
                std::memcpy(data, &value, sizeof value);
            });
            // Any type that is neither handled above nor a plain number ends the frame, since its
            // length is unknown and the next value could not be found.
            if (!number)
                throw BadFrame();
        }
        }
    }

    SAFEARRAY* Array(VARTYPE elementVt, int depth) {
        const VARTYPE declared = Read<quint16>();
        const quint32 dims = Read<quint32>();
        // The element type is in the frame twice, in the array's type and here, and both must
        // agree. The limit of 8 dimensions also keeps the index within `bounds`.
        if (declared != elementVt || dims == 0 || dims > 8 || FxVarTypeSize(elementVt) == 0)
            throw BadFrame();
        SAFEARRAYBOUND bounds[8];
        quint64 total = 1;
        for (quint32 d = 0; d < dims; ++d) {
            bounds[dims - 1 - d].lLbound = Read<qint32>();
            bounds[dims - 1 - d].cElements = Read<quint32>();
            total *= bounds[dims - 1 - d].cElements;
            // Tested after each factor: a total of at most 2^24 times a 32-bit count stays below
            // 2^56, so the product cannot overflow.
            if (total > FxBusValueCodec::kMaxElements)
                throw BadFrame();
        }
        // Stops a short frame from causing a large allocation: with 100 bytes left, a claim of
        // 1000 elements fails here.
        Need(total); // every element takes at least one byte
        SAFEARRAY* array = SafeArrayCreate(elementVt, dims, bounds);
        if (!array)
            throw BadFrame();
        // Filled in place: the array is new and nobody else holds it yet.
        try {
            for (quint64 i = 0; i < total; ++i)
                Scalar(elementVt, static_cast<char*>(array->pvData) + i * array->cbElements, depth);
        } catch (const BadFrame&) {
            SafeArrayDestroy(array);
            throw;
        }
        return array;
    }

    const uchar* m_data;
    quint64 m_size;
    quint64 m_pos = 0;
    const FxBusValueCodec::ImportObject& m_import;
};

} // namespace

FxBusValueCodec::FxBusValueCodec(ExportObject exporter, ImportObject importer)
    : m_export(std::move(exporter)), m_import(std::move(importer)) {}

QByteArray FxBusValueCodec::Encode(const std::vector<const VARIANT*>& values) const {
    QByteArray frame;
    // Room for the usual frames (a few numbers, two points, an object's bus name and path) without
    // growing the buffer while writing.
    frame.reserve(256);
    // The count leads the frame; an empty list is just four zero bytes.
    Bytes(frame).Put(quint32(values.size()));
    Writer writer(frame, m_export);
    for (const VARIANT* value : values)
        writer.Value(*value);
    return frame;
}

HRESULT FxBusValueCodec::Decode(const QByteArray& frame, std::vector<VARIANT>* values,
                                FxBusFrameFault* fault) const {
    // Drops old entries without freeing them, so a caller reusing the list must call
    // FxClearVariants first, as Invoke does.
    values->clear();
    Reader reader(frame, m_import);
    try {
        const quint32 count = reader.Read<quint32>();
        // Each value takes at least the two bytes of its type, so a count above the frame's size
        // is false. This bounds the reserve below.
        if (count > kMaxElements || count > quint32(frame.size()))
            throw BadFrame();
        values->reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            // The entry is added and initialised before it is read, so a failure midway can clear
            // the whole list, and the last entry is the one at fault.
            values->emplace_back();
            VariantInit(&values->back());
            reader.Value(&values->back(), 1);
        }
        // Bytes left over mean the frame does not match its count, and the whole frame is refused.
        if (!reader.AtEnd())
            throw BadFrame();
    } catch (const BadFrame&) {
        FxClearVariants(values);
        return E_INVALIDARG;
    } catch (const TextTooLong& text) {
        if (fault) {
            // Gives the outermost value: a long text inside an array held by the third value
            // reports 2.
            fault->position = unsigned(values->size() - 1);
            fault->textLength = text.length;
        }
        FxClearVariants(values);
        return E_INVALIDARG;
    }
    return S_OK;
}

// Also releases objects and destroys arrays the values own. Where ownership has moved elsewhere,
// empty the list with plain `clear` instead.
void FxClearVariants(std::vector<VARIANT>* values) {
    for (VARIANT& value : *values)
        VariantClear(&value);
    values->clear();
}
