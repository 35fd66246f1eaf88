/*
 * Explodes a raster image by joining its neighbouring frame vertices with new lines, appended to
 * the caller's array.
 */
#include "CFxRasterImageExplodeOverrule.h"

#include "OdDbLine.h"
#include "OdDbRasterImage.h"

bool CFxRasterImageExplodeOverrule::isApplicable(const OdRxObject* subject) const {
    return subject && subject->isKindOf(OdDbRasterImage::desc());
}

OdResult CFxRasterImageExplodeOverrule::explode(const OdDbEntity* subject, OdRxObjectPtrArray& entitySet) {
    const OdDbRasterImage* image = dynamic_cast<const OdDbRasterImage*>(subject);
    if (!image)
        return eNotApplicable;
    OdGePoint3dArray vertices;
    image->getVertices(vertices);
    if (vertices.size() < 2)
        return eNotApplicable;
    // Starts at 1 because each line runs from vertex i - 1 to i: five vertices, the last equal to
    // the first, give four lines.
    for (unsigned i = 1; i < vertices.size(); ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(vertices[i - 1]);
        line->setEndPoint(vertices[i]);
        entitySet.append(OdRxObjectPtr(line));
    }
    return eOk;
}
