#pragma once
// The type of an object property: the kind of value its editor works with (0: the kind of the
// current value counts) and, for properties with an editor of their own (layer, colour, line
// type), a GUID text that the palette compares against the constants below.

#include "CFxString.h"

class CFxPropertyType {
public:
    static const char16_t* const kLayerGUID;
    static const char16_t* const kColorGUID;
    static const char16_t* const kLinetypeGUID;
    static const char16_t* const kVertexGUID;

    CFxPropertyType() = default;
    CFxPropertyType(int valueKind, const CFxString& guid) : m_valueKind(valueKind), m_guid(guid) {}

    int GetValueKind() const { return m_valueKind; }
    const CFxString& GetGUID() const { return m_guid; }

private:
    int m_valueKind = 0;
    CFxString m_guid;
};
