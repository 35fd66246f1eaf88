// A drawing that holds one OLE frame whose compound document names a class that no server on this
// machine serves, written as DXF for the tests that open its object.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

// A compound file of one 512-byte FAT sector and one directory sector, whose root storage names
// the class {6A3C5F10-2B4D-4E8F-9A1B-3C5D7E9F1A2B} and holds nothing else.
inline QByteArray FxOleCompoundDocument() {
    QByteArray file(3 * 512, '\0');
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, file.data() + at); };
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, file.data() + at); };
    const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    file.replace(0, 8, reinterpret_cast<const char*>(signature), 8);
    put16(24, 0x003E);
    put16(26, 3);
    put16(28, 0xFFFE);
    put16(30, 9);
    put16(32, 6);
    put32(44, 1);          // FAT sectors
    put32(48, 1);          // first directory sector
    put32(56, 0x1000);     // mini stream cut-off
    put32(60, 0xFFFFFFFE); // no mini FAT
    put32(68, 0xFFFFFFFE); // no DIFAT sectors
    put32(76, 0);          // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        put32(76 + 4 * i, 0xFFFFFFFF);
    const int fat = 512;
    put32(fat, 0xFFFFFFFD);
    put32(fat + 4, 0xFFFFFFFE);
    for (int i = 2; i < 128; ++i)
        put32(fat + 4 * i, 0xFFFFFFFF);
    const int directory = 1024;
    const QString root = QStringLiteral("Root Entry");
    for (int i = 0; i < root.size(); ++i)
        put16(directory + 2 * i, root.at(i).unicode());
    put16(directory + 64, static_cast<quint16>((root.size() + 1) * 2));
    file[directory + 66] = 5; // root storage
    file[directory + 67] = 1; // black
    for (int entry = 0; entry < 4; ++entry)
        for (int id = 0; id < 3; ++id)
            put32(directory + entry * 128 + 68 + 4 * id, 0xFFFFFFFF);
    const unsigned char clsid[] = {0x10, 0x5F, 0x3C, 0x6A, 0x4D, 0x2B, 0x8F, 0x4E,
                                   0x9A, 0x1B, 0x3C, 0x5D, 0x7E, 0x9F, 0x1A, 0x2B};
    file.replace(directory + 80, 16, reinterpret_cast<const char*>(clsid), 16);
    put32(directory + 116, 0xFFFFFFFE); // empty mini stream
    return file;
}

// A drawing of one OLE frame from (0,10) to (20,0) that holds the document, and a line from (30,0)
// to (40,0).
inline QByteArray FxDrawingWithOleFrame(const QByteArray& document) {
    QByteArray dxf = "0\nSECTION\n2\nENTITIES\n0\nOLE2FRAME\n5\n2A\n100\nAcDbEntity\n8\n0\n"
                     "100\nAcDbOle2Frame\n70\n2\n3\nSheet\n10\n0.0\n20\n10.0\n30\n0.0\n11\n20.0\n21\n0.0\n"
                     "31\n0.0\n71\n2\n72\n0\n90\n" +
                     QByteArray::number(document.size()) + "\n";
    for (int at = 0; at < document.size(); at += 127)
        dxf += "310\n" + document.mid(at, 127).toHex().toUpper() + "\n";
    dxf += "0\nLINE\n5\n2B\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n30.0\n20\n0.0\n30\n0.0\n11\n40.0\n21\n"
           "0.0\n31\n0.0\n";
    return dxf + "0\nENDSEC\n0\nEOF\n";
}
