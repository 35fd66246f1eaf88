// The file record of a drawing: the file it was read from or last saved to, and
// whether it has ever been saved to a file of its own.
#pragma once

#include "CFxString.h"

class CFxFileData {
public:
    const CFxString& GetFilename() const { return m_fileName; }
    void SetFilename(const CFxString& fileName) { m_fileName = fileName; }

    // True while the drawing has never been saved to a file of its own.
    bool IsNewFile() const { return m_newFile; }
    void SetNewFile(bool newFile) { m_newFile = newFile; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    CFxString m_fileName;
    bool m_newFile = true;
    bool m_readOnly = false;
};
