/*
 * Derives the format once, from the last suffix in any letter case, without opening the file:
 * "PLAN.DXF" gives kDxf whatever it holds.
 */
#include "CFxImportInfo.h"

#include <QFileInfo>

CFxImportInfo::CFxImportInfo(CFxDocument* document, const QString& fileName, double scale)
    : m_document(document), m_fileName(fileName), m_scale(scale), m_format(kUnknown) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("dxf"))
        m_format = kDxf;
    else if (suffix == QLatin1String("dwg"))
        m_format = kDwg;
    else if (suffix == QLatin1String("dxb"))
        m_format = kDxb;
}
