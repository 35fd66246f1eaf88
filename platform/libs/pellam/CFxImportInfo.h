// What an import brings in: the document it goes into, the file and the scale it is placed at.
// The format comes from the file's extension.
#pragma once

#include <QString>

class CFxDocument;

class CFxImportInfo {
public:
    // The formats an import reads; kUnknown for a file of no format it reads.
    enum Format { kDxf = 0, kDwg = 1, kDxb = 2, kUnknown = 3 };

    CFxImportInfo(CFxDocument* document, const QString& fileName, double scale);

    CFxDocument* GetDocument() const { return m_document; }
    QString GetFileName() const { return m_fileName; }
    double GetScale() const { return m_scale; }
    int GetFormat() const { return m_format; }

private:
    CFxDocument* m_document;
    QString m_fileName;
    double m_scale;
    int m_format;
};
