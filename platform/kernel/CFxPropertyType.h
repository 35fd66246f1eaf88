#pragma once
// The type of an object property: the kind of value its editor works with (0: the kind of the
// current value counts) and, for properties the palette treats on their own (layer, colour, line
// type, line weight, hyperlink, the vertex and point selectors with the values of the chosen item,
// the size and centre of a viewport), a GUID text that the palette compares against the constants
// below.

#include "CFxString.h"

class CFxPropertyType {
public:
    static const char16_t* const kLayerGUID;
    static const char16_t* const kColorGUID;
    static const char16_t* const kLinetypeGUID;
    static const char16_t* const kLineweightGUID;
    static const char16_t* const kHyperlinkGUID;
    // The selectors of a vertex, control point or fit point (a collection whose current index is
    // the chosen item) and the values of the chosen item.
    static const char16_t* const kVertexGUID;
    static const char16_t* const kVertexXGUID;
    static const char16_t* const kVertexYGUID;
    static const char16_t* const kVertexZGUID;
    static const char16_t* const kVertexStartWidthGUID;
    static const char16_t* const kVertexEndWidthGUID;
    static const char16_t* const kSplineControlPointGUID;
    static const char16_t* const kSplineControlPointXGUID;
    static const char16_t* const kSplineControlPointYGUID;
    static const char16_t* const kSplineControlPointZGUID;
    static const char16_t* const kSplineFitPointGUID;
    static const char16_t* const kSplineFitPointXGUID;
    static const char16_t* const kSplineFitPointYGUID;
    static const char16_t* const kSplineFitPointZGUID;
    // The size and centre of a viewport, which the palette refreshes in place while it pans.
    static const char16_t* const kWidthGUID;
    static const char16_t* const kHeightGUID;
    static const char16_t* const kCoordinateXGUID;
    static const char16_t* const kCoordinateYGUID;
    static const char16_t* const kCoordinateZGUID;

    CFxPropertyType() = default;
    CFxPropertyType(int valueKind, const CFxString& guid) : m_valueKind(valueKind), m_guid(guid) {}

    int GetValueKind() const { return m_valueKind; }
    const CFxString& GetGUID() const { return m_guid; }

    // Properties with an editor of their own (background colour, plot style) and real values that
    // the palette shows and reads in the drawing's angle units: an angle measured from the
    // drawing's base angle, or an absolute orientation.
    static const char16_t* const kBackgroundColorGUID;
    static const char16_t* const kPlotStyleGUID;
    static const char16_t* const kAngleGUID;
    static const char16_t* const kOrientGUID;

private:
    int m_valueKind = 0;
    CFxString m_guid;
};
