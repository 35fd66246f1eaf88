#include "OdShapeFont.h"
#include "FxRegularFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {
// Font files are small; anything larger is not one.
const size_t kMaxFileSize = 16u << 20;
// Sub-shapes may call sub-shapes; a font that calls itself in a loop ends here.
const int kMaxNesting = 8;
// Commands followed for a whole font: sub-shapes that call each other many times over end here,
// and the glyphs left take the average advance.
const long kStepBudget = 4000000;
const double kPi = 3.14159265358979323846;

using Bytes = std::vector<unsigned char>;

// The unit steps of the sixteen directions of a length-and-direction byte.
const double kDirection[16][2] = {{1, 0},  {1, 0.5},  {1, 1},  {0.5, 1},   {0, 1},   {-0.5, 1},
                                  {-1, 1}, {-1, 0.5}, {-1, 0}, {-1, -0.5}, {-1, -1}, {-0.5, -1},
                                  {0, -1}, {0.5, -1}, {1, -1}, {1, -0.5}};

uint16_t word(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Walks the pen codes of shapes to find where they leave the pen. Only the pen's position matters
// for the advance, so lines and arcs are followed but not kept.
class PenWalker {
public:
    explicit PenWalker(const std::map<uint16_t, Bytes>& shapes) : m_shapes(shapes) {}

    // The pen's x after drawing the shape, in font units; false for codes that run off the end.
    bool run(uint16_t shape, double& x) {
        m_x = m_y = 0.0;
        m_scale = 1.0;
        m_stack.clear();
        if (!walk(shape, 0))
            return false;
        x = m_x;
        return std::isfinite(x);
    }

private:
    bool walk(uint16_t shape, int depth) {
        const auto found = m_shapes.find(shape);
        if (found == m_shapes.end() || depth > kMaxNesting)
            return false;
        const Bytes& c = found->second;
        size_t i = 0;
        bool skipNext = false;
        while (i < c.size()) {
            const size_t start = i;
            const unsigned char code = c[i++];
            if (code == 0)
                break;
            if (--m_budget < 0)
                return false;
            double oldX = m_x, oldY = m_y;
            if (!step(code, c, i, depth))
                return false;
            if (skipNext) {
                // Code 14: the command applies to vertical text only.
                m_x = oldX;
                m_y = oldY;
                skipNext = false;
            }
            if (code == 14 && start + 1 == i)
                skipNext = true;
        }
        return true;
    }

    bool need(const Bytes& c, size_t i, size_t count) const { return i + count <= c.size(); }
    static double signedByte(unsigned char b) { return static_cast<double>(static_cast<signed char>(b)); }

    bool step(unsigned char code, const Bytes& c, size_t& i, int depth) {
        if (code >= 0x10) {
            const double length = code >> 4;
            m_x += kDirection[code & 15][0] * length * m_scale;
            m_y += kDirection[code & 15][1] * length * m_scale;
            return true;
        }
        switch (code) {
        case 1:  // pen down
        case 2:  // pen up
        case 14: // vertical-only: the next command is skipped by the caller
            return true;
        case 3:
        case 4: {
            if (!need(c, i, 1) || c[i] == 0)
                return false;
            const double factor = c[i++];
            m_scale = code == 3 ? m_scale / factor : m_scale * factor;
            return true;
        }
        case 5:
            if (m_stack.size() >= 4)
                return false;
            m_stack.push_back({m_x, m_y});
            return true;
        case 6:
            if (m_stack.empty())
                return false;
            m_x = m_stack.back()[0];
            m_y = m_stack.back()[1];
            m_stack.pop_back();
            return true;
        case 7: {
            if (!need(c, i, 1))
                return false;
            const double scale = m_scale;
            const bool ok = walk(c[i++], depth + 1);
            m_scale = scale;
            return ok;
        }
        case 8:
            if (!need(c, i, 2))
                return false;
            move(signedByte(c[i]), signedByte(c[i + 1]));
            i += 2;
            return true;
        case 9:
            return displacements(c, i, 0);
        case 10:
            if (!need(c, i, 2))
                return false;
            octantArc(c[i], signedByte(c[i + 1]));
            i += 2;
            return true;
        case 11:
            if (!need(c, i, 5))
                return false;
            fractionalArc(c, i);
            i += 5;
            return true;
        case 12:
            if (!need(c, i, 3))
                return false;
            move(signedByte(c[i]), signedByte(c[i + 1]));
            i += 3;
            return true;
        case 13:
            return displacements(c, i, 1);
        default:
            return true;
        }
    }

    // Displacements (each followed by `extra` bytes, a bulge for arcs) up to one of (0,0).
    bool displacements(const Bytes& c, size_t& i, size_t extra) {
        for (;;) {
            if (!need(c, i, 2))
                return false;
            const double dx = signedByte(c[i]), dy = signedByte(c[i + 1]);
            i += 2;
            if (dx == 0.0 && dy == 0.0)
                return true;
            if (!need(c, i, extra))
                return false;
            move(dx, dy);
            i += extra;
        }
    }

    void move(double dx, double dy) {
        m_x += dx * m_scale;
        m_y += dy * m_scale;
    }

    // An arc of whole octants: the radius, then the start octant (high nibble), the number of
    // octants (low nibble, 0 for a full circle) and the direction (the sign).
    void octantArc(unsigned char radius, double spec) {
        const int bits = static_cast<int>(std::fabs(spec));
        const double sense = spec < 0 ? -1.0 : 1.0;
        const int startOctant = (bits >> 4) & 7;
        int octants = bits & 7;
        if (octants == 0)
            octants = 8;
        arcTo(radius * m_scale, startOctant * kPi / 4, sense * octants * kPi / 4);
    }

    // An arc with fractional ends: the start and end offsets (1/256 of an octant) into its first
    // and last octant, the radius (high and low byte) and the octant byte as above.
    void fractionalArc(const Bytes& c, size_t i) {
        const double startOffset = c[i] / 256.0, endOffset = c[i + 1] / 256.0;
        const double radius = (c[i + 2] * 256.0 + c[i + 3]) * m_scale;
        const double spec = signedByte(c[i + 4]);
        const int bits = static_cast<int>(std::fabs(spec));
        const double sense = spec < 0 ? -1.0 : 1.0;
        const int octants = (bits & 7) == 0 ? 8 : (bits & 7);
        const double endOctants = endOffset > 0.0 ? octants - 1 + endOffset : octants;
        const double octant = kPi / 4;
        arcTo(radius, (((bits >> 4) & 7) + sense * startOffset) * octant,
              sense * (endOctants - startOffset) * octant);
    }

    // Moves the pen along an arc of the radius from the angle start by sweep; the pen is on the
    // arc at the start angle.
    void arcTo(double radius, double start, double sweep) {
        const double cx = m_x - radius * std::cos(start), cy = m_y - radius * std::sin(start);
        m_x = cx + radius * std::cos(start + sweep);
        m_y = cy + radius * std::sin(start + sweep);
    }

    const std::map<uint16_t, Bytes>& m_shapes;
    double m_x = 0.0, m_y = 0.0, m_scale = 1.0;
    long m_budget = kStepBudget;
    std::vector<std::array<double, 2>> m_stack;
};

// The kind word of the header, or empty; `end` is set past the header.
std::string headerKind(const Bytes& bytes, size_t& end) {
    static const char kEnd[] = "\r\n\x1a";
    const size_t limit = std::min<size_t>(bytes.size(), 64);
    for (size_t i = 0; i + 3 <= limit; ++i) {
        if (bytes[i] == kEnd[0] && bytes[i + 1] == kEnd[1] && bytes[i + 2] == kEnd[2]) {
            const std::string line(bytes.begin(), bytes.begin() + static_cast<long>(i));
            end = i + 3;
            const size_t first = line.find(' '), last = line.rfind(' ');
            if (first == std::string::npos || first == last || line.compare(first - 3, 3, "-86") != 0)
                return std::string();
            const std::string version = line.substr(last + 1);
            if (version != "1.0" && version != "1.1")
                return std::string();
            return line.substr(first + 1, last - first - 1);
        }
    }
    return std::string();
}
} // namespace

std::unique_ptr<OdShapeFont> OdShapeFont::parse(const Bytes& bytes) {
    size_t at = 0;
    if (headerKind(bytes, at) != "shapes" || at + 6 > bytes.size())
        return nullptr;
    const uint16_t count = word(bytes, at + 4);
    at += 6;
    if (count == 0 || at + 4u * count > bytes.size())
        return nullptr;
    std::vector<std::pair<uint16_t, uint16_t>> index;
    for (uint16_t k = 0; k < count; ++k, at += 4)
        index.emplace_back(word(bytes, at), word(bytes, at + 2));
    // Each definition: the name up to NUL, then the codes.
    std::map<uint16_t, Bytes> shapes;
    for (const auto& [number, length] : index) {
        if (at + length > bytes.size())
            return nullptr;
        const auto begin = bytes.begin() + static_cast<long>(at);
        const auto end = begin + length;
        auto nul = std::find(begin, end, 0);
        if (nul != end)
            shapes[number] = Bytes(nul + 1, end);
        at += length;
    }
    const auto info = shapes.find(0);
    if (info == shapes.end() || info->second.empty() || info->second[0] == 0)
        return nullptr;
    std::unique_ptr<OdShapeFont> font(new OdShapeFont());
    font->m_above = info->second[0];
    PenWalker walker(shapes);
    double sum = 0.0;
    for (const auto& entry : shapes) {
        double x = 0.0;
        if (entry.first == 0 || !walker.run(entry.first, x))
            continue;
        font->m_advances[entry.first] = x / font->m_above;
        sum += x / font->m_above;
    }
    if (font->m_advances.empty())
        return nullptr;
    // A character the font lacks takes the room of an average one.
    font->m_missing = sum / static_cast<double>(font->m_advances.size());
    font->m_table.assign(size_t(1) << 16, font->m_missing);
    for (const auto& entry : font->m_advances)
        font->m_table[entry.first] = entry.second;
    return font;
}

std::unique_ptr<OdShapeFont> OdShapeFont::load(const std::string& path) {
    std::string read;
    if (FxReadRegularFile(path.c_str(), kMaxFileSize, read) != FxFileReadStatus::kRead || read.empty())
        return nullptr;
    return parse(Bytes(read.begin(), read.end()));
}

double OdShapeFont::advance(char16_t c) const {
    return m_table[c];
}
