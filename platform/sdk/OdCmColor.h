#pragma once
// A colour as commands ask for it: by layer (the default), by block, or an index colour 1 to 255.

class OdCmColor {
public:
    enum { kByBlock = 0, kByLayer = 256 };

    OdCmColor() = default;
    explicit OdCmColor(int colorIndex) : m_index(colorIndex) {}

    int colorIndex() const { return m_index; }
    void setColorIndex(int colorIndex) { m_index = colorIndex; }
    bool isByLayer() const { return m_index == kByLayer; }
    bool isByBlock() const { return m_index == kByBlock; }
    bool operator==(const OdCmColor& other) const { return m_index == other.m_index; }
    bool operator!=(const OdCmColor& other) const { return m_index != other.m_index; }

private:
    int m_index = kByLayer;
};
