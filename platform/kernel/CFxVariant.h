#pragma once
// A typed value of an object property as the properties palette shows and edits it: empty, a
// real, a text, an integer, a colour (an index or a true colour) or a choice out of a list with the
// current one marked.

#include "CFxString.h"

#include <memory>
#include <vector>

class CFxVariantCollection;

class CFxVariant {
public:
    enum Type { kEmpty = 0, kReal = 2, kString = 3, kInteger = 4, kColor = 5, kCollection = 6 };

    CFxVariant() = default;
    static CFxVariant FromReal(double value);
    static CFxVariant FromString(const CFxString& value);
    static CFxVariant FromInteger(int value);
    static CFxVariant FromColor(int colorIndex);
    // A colour of red, green and blue (0xRRGGBB), written "255,128,0".
    static CFxVariant FromTrueColor(unsigned rgb);
    static CFxVariant FromCollection(const CFxVariantCollection& collection);

    int GetType() const { return m_type; }
    double GetReal() const { return m_real; }
    int GetInteger() const { return m_integer; }
    bool IsTrueColor() const { return m_type == kColor && m_trueColor; }
    // The red, green and blue of a true colour as 0xRRGGBB.
    unsigned GetTrueColor() const { return static_cast<unsigned>(m_integer) & 0xFFFFFF; }
    // The value as the palette writes it: reals with up to 4 decimals, a choice as its current
    // element's text, empty as "".
    CFxString GetString() const;
    // Null unless the value is a collection.
    const CFxVariantCollection* GetCollection() const { return m_collection.get(); }

    bool operator==(const CFxVariant& other) const;
    bool operator!=(const CFxVariant& other) const { return !(*this == other); }

private:
    Type m_type = kEmpty;
    double m_real = 0.0;
    int m_integer = 0;
    bool m_trueColor = false;
    CFxString m_string;
    std::shared_ptr<const CFxVariantCollection> m_collection;
};

class CFxVariantCollectionElement {
public:
    explicit CFxVariantCollectionElement(const CFxVariant& value) : m_value(value) {}
    const CFxVariant& GetValue() const { return m_value; }

private:
    CFxVariant m_value;
};

// The choices of a collection value and the index of the current one (-1: none).
// A collection of the numbers 1 to n (the items of a vertex list) keeps only n: an entity of a
// million vertices does not make a million values each time its properties are read.
class CFxVariantCollection {
public:
    // The integers 1 to count, made when asked for.
    static CFxVariantCollection Numbered(int count);

    void Append(const CFxVariant& value);
    int GetCount() const { return m_numbered > 0 ? m_numbered : static_cast<int>(m_elements.size()); }
    CFxVariantCollectionElement GetAt(int index) const;
    bool IsNumbered() const { return m_numbered > 0; }
    int GetCurrentIndex() const { return m_current; }
    void SetCurrentIndex(int index) { m_current = index >= 0 && index < GetCount() ? index : -1; }

private:
    std::vector<CFxVariantCollectionElement> m_elements;
    int m_numbered = 0;
    int m_current = -1;
};
