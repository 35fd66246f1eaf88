/*
 * Turns the by-name bindings into lines of text. The exported function looks up the SDK's
 * dictionary once and hands each registration key to ReportLine, which reads through the same
 * entry callbacks a by-name caller would use. Without a registry or dictionary, every key is
 * reported as missing.
 */
#include "FxSystemVariableReport.h"

#include "CFxDatabaseEnvironment.h"
#include "CFxUtils.h"
#include "FxVariableBinding.h"
#include "OdRxInit.h"

namespace {
QString ReportLine(OdRxDictionary* dictionary, const OdString& key, OdDbDatabase* db) {
    const QString name = CFxString(key).toQString();
    // The try covers a single key, so an OdError from one getter costs that line alone.
    try {
        const OdSysVarInfoPtr entry = dictionary ? FxFindSysVarInfo(dictionary, key) : OdSysVarInfoPtr();
        if (entry.isNull() || !entry->getFn)
            return name + QStringLiteral("\tmissing");
        OdResBufPtr value = entry->getFn(db);
        if (entry->mapFn && !value.isNull())
            entry->mapFn(db, value.get(), 0);
        CFxString text;
        CFxUtils::ConvertToString(text, value.get(), nullptr, 0);
        // MENUNAME is a read-only row, yet shows rw when the SDK's entry kept its setter.
        return name + (entry->setFn ? QStringLiteral("\trw\t") : QStringLiteral("\tro\t")) + text.toQString();
    } catch (const OdError& error) {
        return name + QStringLiteral("\terror %1").arg(static_cast<int>(error.code()));
    }
}
} // namespace

QStringList SystemVariableReport(OdDbDatabase* db) {
    OdRxDictionaryPtr dictionary;
    if (OdRxDictionary* registry = odrxSysRegistry())
        dictionary = OdRxDictionary::cast(registry->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    QStringList lines;
    for (const OdString& key : SystemVariableKeys())
        lines << ReportLine(dictionary.get(), key, db);
    return lines;
}

QStringList SystemVariableReport() {
    return SystemVariableReport(CFxDatabaseEnvironment::Get()->ActiveDocumentDatabase());
}
