// Object filters of the selection-set members: the FilterType and FilterData VARIANTs (one pair,
// or two one-dimensional arrays) become a chain of result buffers, each value stored by the SDK
// type of its group code.
#pragma once

#include "FxOleAuto.h"
#include "OdResBuf.h"

struct kvt_resbufW;
class CFxDocument;

// Whether a FilterType argument was given (neither VT_EMPTY nor VT_ERROR).
bool FxFilterGiven(const VARIANT& filterType);

// The chain for the pair, in array order; null without FilterType. E_INVALIDARG for arrays that
// are not one-dimensional and for values that cannot become a point, handle or object id; the
// HRESULT of a failed number conversion unchanged.
HRESULT FxFilterToResBuf(const VARIANT& filterType, const VARIANT& filterData, OdResBufPtr& chain);

// One result buffer for the group code and the value, by the code's SDK type.
HRESULT FxFilterValueToResBuf(short code, const VARIANT& value, OdResBufPtr& buffer);

// The filter as the document's extension-API object converts it for the user-input requests;
// freed by the destructor.
class FxWideFilter {
public:
    FxWideFilter(CFxDocument* document, OdResBuf* chain);
    ~FxWideFilter();
    FxWideFilter(const FxWideFilter&) = delete;
    FxWideFilter& operator=(const FxWideFilter&) = delete;
    const kvt_resbufW* get() const { return m_chain; }

private:
    CFxDocument* m_document;
    kvt_resbufW* m_chain = nullptr;
};
