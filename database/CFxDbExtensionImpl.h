// The program's database extension: the state the SDK's database library reads while a drawing
// is written.
#pragma once

#include "CFxDbExtension.h"

class CFxDbExtensionImpl : public CFxDbExtension {
public:
    OdString& WritingFileName() override { return m_writingFileName; }
    bool& WritingFileFlag() override { return m_writingFileFlag; }

private:
    OdString m_writingFileName;
    bool m_writingFileFlag = false;
};
