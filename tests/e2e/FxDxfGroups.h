// The objects a text DXF file holds, as end-to-end tests read back what the program saved.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// Every object of that kind (in the section of that name, or anywhere), in the order of the file,
// each as its groups after its kind, "code value".
inline QList<QStringList> FxDxfObjects(const QString& path, const QString& kind,
                                       const QString& section = {}) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QList<QStringList> found;
    bool inSection = section.isEmpty(), inside = false;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QString value = lines[i + 1].trimmed();
        if (code == 2 && !section.isEmpty())
            inSection = inSection || value == section;
        if (code == 0 && value == "ENDSEC" && !section.isEmpty())
            inSection = false;
        if (code == 0) {
            inside = inSection && value == kind;
            if (inside)
                found.append(QStringList());
        } else if (inside) {
            found.last() << QString::number(code) + " " + value;
        }
    }
    return found;
}
