#include "FxSaveHistory.h"
#include "FxSaveFile.h"

#include "CFxDocument.h"
#include "FxPrivateRuntimeDir.h"

bool SaveHistory(CFxDocument* document, const CFxString& fileName) {
    // The log folder may be a shared one: the file is never written through a link.
    FxSaveFile file(fileName.toQString(), FxSaveTarget::kNoLinks);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    FxKeepPrivate(file); // everything the user typed
    if (document)
        file.write(document->GetHistoryText().toQString().toUtf8());
    return file.commit();
}
