/*
 * Answers whether a new value may be stored, by opening the object an id names, by searching a
 * fixed list or by asking the file system, and reports every refusal as a plain false.
 */
#include "FxVariableChecks.h"

#include "CFxString.h"
#include "OdDbObject.h"

#include <QDir>
#include <algorithm>
#include <iterator>

bool IsOpenableObjectId(const OdDbObjectId& id) {
    OdDbObjectPtr object;
    return id.openObject(object, OdDb::kForRead, true) == eOk;
}

bool IsValidLineWeight(OdDb::LineWeight value) {
    // The list has gaps: 35 and 40 pass, but 36 is refused.
    static const int kWeights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                   50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return std::find(std::begin(kWeights), std::end(kWeights), static_cast<int>(value)) != std::end(kWeights);
}

bool IsValidAcisOutVersion(short value) {
    static const short kVersions[] = {15, 18, 20, 21, 30, 31, 40, 50, 60, 70};
    return std::find(std::begin(kVersions), std::end(kVersions), value) != std::end(kVersions);
}

bool IsValidSaveFilePath(const OdString& path) {
    return DirectoryExists(CFxString(path));
}

bool DirectoryExists(CFxString path) {
    return QDir(path.toQString()).exists();
}
