#include "FxSaveHistory.h"

#include "CFxDocument.h"

#include <QSaveFile>

bool SaveHistory(CFxDocument* document, const CFxString& fileName) {
    QSaveFile file(fileName.toQString());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    if (document)
        file.write(document->GetHistoryText().toQString().toUtf8());
    return file.commit();
}
