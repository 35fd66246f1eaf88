// Automation values as they travel between processes: each VARIANT is its type
// followed by its value, framed in a byte array. Objects travel as the bus name
// and object path under which their owner exports them; arrays as their
// element type, bounds and elements. Reading is bounded: nesting deeper than 8,
// an array of more than 2^24 elements, a string over 16 MiB or a truncated
// frame is refused with E_INVALIDARG and yields nothing.
#pragma once

#include "FxOleAuto.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Why a frame was refused, where it can say: the value of the frame (0 the first) that holds a
// text longer than a value carries, and that text's length in characters.
struct FxBusFrameFault {
    unsigned position = ~0u;
    quint64 textLength = 0;
};

// Where an object lives on the bus.
struct FxBusObjectRef {
    QString busName;
    QString path;
    bool IsNull() const { return path.isEmpty(); }
};

class FxBusValueCodec {
public:
    static constexpr int kMaxDepth = 8;
    static constexpr quint32 kMaxElements = 1u << 24;
    static constexpr quint32 kMaxStringBytes = 16u << 20;

    // Exports a local object and names it; a null object has an empty reference.
    using ExportObject = std::function<FxBusObjectRef(IUnknown* object)>;
    // Makes the local stand-in (or the local object itself) for a reference,
    // with one reference for the caller; null for an empty reference.
    using ImportObject = std::function<IUnknown*(const FxBusObjectRef& ref)>;

    FxBusValueCodec(ExportObject exporter, ImportObject importer);

    // A reference argument travels as the value it points at.
    QByteArray Encode(const std::vector<const VARIANT*>& values) const;
    // E_INVALIDARG for a malformed or oversized frame; `values` is then empty. A text over the
    // limit is refused as its length is read, before its characters are: `fault` (when given)
    // names the value that holds it.
    HRESULT Decode(const QByteArray& frame, std::vector<VARIANT>* values,
                   FxBusFrameFault* fault = nullptr) const;

private:
    ExportObject m_export;
    ImportObject m_import;
};

// Frees decoded values.
void FxClearVariants(std::vector<VARIANT>* values);
