// One statement of the automation client: a path of members walked from the
// application object, each with optional arguments, and for the last one an
// optional value to assign:
//   Version     WindowState=3     GetInterfaceObject("QDAR_AC_X.X").Save("a",65535)
// Values are integers (12), reals (1.5), strings ("text", with \" and \\),
// true and false, and arrays of numbers ([x,y,z]); an empty argument is omitted.
// An argument may also be a path of its own, walked from the application object
// before the call and passed as its value (an object):
//   ActiveDocument.Wblock("part.dxf",ActiveDocument.SelectionSets.Item(0))
#pragma once

#include "FxAtlBase.h"

#include <QString>

#include <vector>

struct FxAutoStatement;

struct FxAutoMember {
    QString name;
    std::vector<CComVariant> arguments; // in call order
    // Arguments given as paths: their positions in `arguments` and the paths, which take the
    // place of the empty values there.
    std::vector<size_t> pathPositions;
    std::vector<FxAutoStatement> paths;
};

struct FxAutoStatement {
    std::vector<FxAutoMember> path;
    bool assigns = false;
    CComVariant value;

    // False with `error` set for text that is not a statement.
    static bool Parse(const QString& text, FxAutoStatement* statement, QString* error);
};

// The one-line text of a result: numbers, strings as they are, true/false,
// arrays as [a,b], objects as "<object>", an empty value as nothing.
QString FxAutoFormat(const VARIANT& value);
