#include "CFxTTFDatabase.h"

#include <QFontDatabase>
#include <QGuiApplication>

CFxTTFDatabase* CFxTTFDatabase::instance() {
    static CFxTTFDatabase database;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? &database : nullptr;
}

OdArray<CFxString> CFxTTFDatabase::getFamilyNames() const {
    OdArray<CFxString> names;
    for (const QString& family : QFontDatabase().families())
        names.push_back(CFxString(family));
    return names;
}
