/*
 * Reads the current group of a chain as a typed value and searches forward through the chain. The
 * value readers do not move the cursor; at the end of the chain or on a kind they cannot convert
 * they answer zero, an empty string or a null id.
 */
#include "OdDbGroupCursor.h"

#include <cmath>

double OdDbGroupCursor::real() const {
    if (!m_rb)
        return 0.0;
    switch (m_rb->kind()) {
    case OdResBuf::kDouble: {
        const double v = m_rb->getDouble();
        return std::isfinite(v) ? v : 0.0;
    }
    case OdResBuf::kBool:
    case OdResBuf::kInt8:
    case OdResBuf::kInt16:
    case OdResBuf::kInt32:
    case OdResBuf::kInt64:
        return static_cast<double>(m_rb->getInt64());
    default:
        return 0.0;
    }
}

int OdDbGroupCursor::integer() const {
    if (!m_rb)
        return 0;
    switch (m_rb->kind()) {
    case OdResBuf::kBool:
    case OdResBuf::kInt8:
    case OdResBuf::kInt16:
    case OdResBuf::kInt32:
    case OdResBuf::kInt64:
        return static_cast<int>(m_rb->getInt64());
    case OdResBuf::kDouble: {
        const double v = m_rb->getDouble();
        // The bound keeps the cast within int, and NaN fails the comparison: 2.9 gives 2, 3e9
        // gives 0.
        return std::fabs(v) < 2e9 ? static_cast<int>(v) : 0;
    }
    default:
        return 0;
    }
}

OdGePoint3d OdDbGroupCursor::point() const {
    if (!m_rb || m_rb->kind() != OdResBuf::kPoint)
        return OdGePoint3d();
    const OdGePoint3d p = m_rb->getPoint3d();
    // One NaN or infinite coordinate spoils the sum, so the whole point is dropped.
    return std::isfinite(p.x + p.y + p.z) ? p : OdGePoint3d();
}

OdString OdDbGroupCursor::string() const {
    return m_rb && m_rb->kind() == OdResBuf::kString ? m_rb->getString() : OdString();
}

OdDbObjectId OdDbGroupCursor::objectId() const {
    return m_rb && m_rb->kind() == OdResBuf::kObjectId ? m_rb->getObjectId() : OdDbObjectId();
}

bool OdDbGroupCursor::seek(int code) {
    // The current group counts too: call next() after a match, or the same group is found again.
    while (m_rb && m_rb->restype() != code)
        next();
    return m_rb != nullptr;
}

bool OdDbGroupCursor::seekMarker(const char* name) {
    const OdString wanted(name);
    for (; m_rb; next())
        if (m_rb->restype() == 100 && string().iCompare(wanted) == 0) {
            next();
            return true;
        }
    // Back to the head of the chain, not to where the search began.
    m_rb = m_head;
    return false;
}
