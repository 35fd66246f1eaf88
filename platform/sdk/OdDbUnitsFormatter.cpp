/*
 * Turns a colour into text by switching on its colour method alone; the index and the red, green
 * and blue parts are read just in the cases that print them.
 */
#include "OdDbUnitsFormatter.h"

#include <string>

OdString OdDbUnitsFormatter::formatColor(const OdCmColor& color) {
    switch (color.colorMethod()) {
    case OdCmColor::kByLayer:
        return OdString("BYLAYER");
    case OdCmColor::kByBlock:
        return OdString("BYBLOCK");
    case OdCmColor::kByACI:
        return OdString(std::to_string(color.colorIndex()).c_str());
    // Red 255, green 0, blue 10 gives "RGB:255,0,10": decimal numbers, no spaces.
    case OdCmColor::kByColor:
        return OdString(("RGB:" + std::to_string(color.red()) + "," + std::to_string(color.green()) + "," +
                         std::to_string(color.blue()))
                            .c_str());
    case OdCmColor::kForeground:
        return OdString("FOREGROUND");
    case OdCmColor::kByPen:
        return OdString("BYPEN");
    default:
        return OdString("NONE");
    }
}
