#include "OdDbFileDxfFiler.h"

#include "OdDbSymbolTableRecord.h"
#include "OdDxfCode.h"
#include "OdRxObjectImpl.h"

#include <charconv>
#include <cmath>

bool odDbIsNameCode(int code) {
    return OdDxfCode::isString(code);
}

OdSmartPtr<OdDbFileDxfFiler> OdDbFileDxfFiler::createNew(OdDbDatabase* db) {
    OdSmartPtr<OdDbFileDxfFiler> filer = OdRxObjectImpl<OdDbFileDxfFiler>::createObject();
    filer->setDatabase(db);
    filer->setFilerType(OdDbDwgFiler::kFileFiler);
    return filer;
}

void OdDbFileDxfFiler::startObject(std::vector<OdDbDxfGroup>&& groups) {
    m_groups = std::move(groups);
    rewind();
    m_unread.clear();
    m_marker.empty(); // keeps its storage for the next object's markers
    m_stepped = false;
}

void OdDbFileDxfFiler::noteUnread() {
    if (!m_stepped || m_currentRead || m_current >= m_groups.size())
        return;
    const OdDbDxfGroup& g = m_groups[m_current];
    if (g.code == 0 || g.code == 5 || g.code == 100 || g.code == 1001 || g.code == kXDataStart)
        return; // structure, not data
    m_unread.push_back(Unread{m_marker, g});
}

int OdDbFileDxfFiler::nextItem() {
    noteUnread();
    int code = OdDbMemoryDxfFiler::nextItem();
    m_stepped = code != kEndOfData;
    m_currentRead = false;
    if (code == 100 && m_current < m_groups.size()) {
        m_marker = m_groups[m_current].text;
        m_currentRead = true;
    }
    return code;
}

void OdDbFileDxfFiler::pushBackItem() {
    m_stepped = false;
    OdDbMemoryDxfFiler::pushBackItem();
}

bool OdDbFileDxfFiler::atSubclassData(const OdString& subClassName) {
    noteUnread();
    m_stepped = false;
    if (!OdDbMemoryDxfFiler::atSubclassData(subClassName)) {
        // Groups are read by subclass: sections the class does not read (a newer program's, or a
        // base class this program does not have) are stepped over and kept as unread.
        size_t at = m_next;
        while (at < m_groups.size() && !(m_groups[at].code == 100 && m_groups[at].text == subClassName)) {
            int code = m_groups[at].code;
            if (code == 0 || code == 1001 || code == kXDataStart)
                return false;
            ++at;
        }
        if (at >= m_groups.size())
            return false;
        while (m_next < at)
            nextItem();
        noteUnread();
        m_stepped = false;
        if (!OdDbMemoryDxfFiler::atSubclassData(subClassName))
            return false;
    }
    m_marker = subClassName;
    return true;
}

const std::vector<OdDbFileDxfFiler::Unread>& OdDbFileDxfFiler::unread() {
    noteUnread();
    m_stepped = false;
    return m_unread;
}

OdDbObjectId OdDbFileDxfFiler::rdObjectId() {
    const OdDbDxfGroup& g = current();
    switch (g.kind) {
    case OdDbDxfGroup::kObjectId:
        return g.id;
    case OdDbDxfGroup::kString:
        if (!m_resolver || g.text.isEmpty())
            return OdDbObjectId();
        return m_resolver(g.code, g.text, odDbIsNameCode(g.code));
    case OdDbDxfGroup::kHandle:
    case OdDbDxfGroup::kInt:
        if (!m_resolver || g.integer == 0)
            return OdDbObjectId();
        return m_resolver(g.code, OdDbHandle(static_cast<OdUInt64>(g.integer)).ascii(), false);
    default:
        return OdDbObjectId();
    }
}

void OdDbFileDxfFiler::wrObjectId(int code, const OdDbObjectId& value) {
    if (!value.isValid() || value.isErased())
        return; // a reference to nothing is left out
    if (odDbIsNameCode(code)) {
        OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(value.openObject());
        if (rec)
            wrString(code, rec->getName());
        return;
    }
    wrHandle(code, value.getHandle());
}

namespace {
const double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

size_t shortestLength(double value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return static_cast<size_t>(res.ptr - buf);
}

// The degrees to write for an angle: of the values next to the plain conversion, the one that
// reads back as exactly this angle, with the shortest text; so that angles survive a file
// and a file's angles come back as they were written.
double degreesOf(double radians) {
    double plain = radians / kRadiansPerDegree;
    if (!std::isfinite(plain))
        return plain;
    double candidate = plain;
    for (int i = 0; i < 4; ++i)
        candidate = std::nextafter(candidate, -HUGE_VAL);
    double best = plain;
    size_t bestLength = 0;
    for (int i = 0; i < 9; ++i, candidate = std::nextafter(candidate, HUGE_VAL)) {
        if (candidate * kRadiansPerDegree != radians)
            continue;
        size_t length = shortestLength(candidate);
        if (bestLength == 0 || length < bestLength) {
            best = candidate;
            bestLength = length;
        }
    }
    // The steps cross zero through the subnormals: a zero angle is written as plain 0, never -0.
    return best == 0.0 ? 0.0 : best;
}
} // namespace

double OdDbFileDxfFiler::rdAngle() {
    return rdDouble() * kRadiansPerDegree + 0.0; // "-0.0" of a file reads as 0
}

void OdDbFileDxfFiler::wrAngle(int code, double value, int prec) {
    wrDouble(code, degreesOf(value), prec);
}
