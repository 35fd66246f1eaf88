#include "FxSaveHistory.h"

#include "CFxDocument.h"
#include "FxPrivateRuntimeDir.h"

#include <QSaveFile>

bool SaveHistory(CFxDocument* document, const CFxString& fileName) {
    QSaveFile file(fileName.toQString());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    FxKeepPrivate(file); // everything the user typed
    if (document)
        file.write(document->GetHistoryText().toQString().toUtf8());
    return file.commit();
}
