#include "FxSaveHistory.h"
#include "FxSaveFile.h"

#include "CFxDocument.h"
#include "FxPrivateRuntimeDir.h"

bool SaveHistory(CFxDocument* document, const CFxString& fileName) {
    FxSaveFile file(fileName.toQString());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    FxKeepPrivate(file); // everything the user typed
    if (document)
        file.write(document->GetHistoryText().toQString().toUtf8());
    return file.commit();
}
