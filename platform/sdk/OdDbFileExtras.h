#pragma once
// What a drawing file carried that the database's objects do not keep themselves, held with the
// database so that the next write puts it back: groups of known objects that their classes did
// not read, class entries of the CLASSES section, and header variables this program does not use.

#include "OdDbFileDxfFiler.h"
#include "OdRxObject.h"

#include <unordered_map>
#include <vector>

class OdDbFileExtras : public OdRxObject {
public:
    // By object handle: the groups the object stepped over, with their subclass markers.
    std::unordered_map<OdUInt64, std::vector<OdDbFileDxfFiler::Unread>> unread;
    // By object handle: the application groups (102 "{ACAD_REACTORS" ... "}") an object carried
    // before its owner: back-links of dictionaries, groups and extension dictionaries.
    std::unordered_map<OdUInt64, std::vector<OdDbDxfGroup>> appGroups;
    // The groups of each CLASS entry after its group 0.
    std::vector<std::vector<OdDbDxfGroup>> classes;
    // Unknown header variables: the 9 group and its value groups.
    std::vector<OdDbDxfGroup> headerGroups;
    // Values the file gave that their 16-bit groups cannot hold, read as the nearest they hold
    // (and written so): how many, and the first few as "INSERT group 70: 100000 read as 32767".
    size_t changedValues = 0;
    std::vector<OdString> changedExamples;
    // Entities whose values make no shape to draw (an ellipse with an axis of zero length): how
    // many, and the first few as "ELLIPSE 2F: a major axis of zero length".
    size_t shapeless = 0;
    std::vector<OdString> shapelessExamples;
};
