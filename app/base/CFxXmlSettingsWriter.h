#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QIODevice;

// Builds a document of the "xml" settings format from keys and values, then writes it.
//
// Each key component becomes an element found by its name without regard to letter case
// (the first spelling wins), so siblings appear in the order of the first key reaching them.
// A key with a value and keys below it keeps both: the value's element holds the elements
// of the keys below.
class CFxXmlSettingsWriter {
public:
    CFxXmlSettingsWriter();
    ~CFxXmlSettingsWriter();

    void Add(const QString& key, const QVariant& value);
    // Writes the document as UTF-8 with an indent of 4; false when the device fails.
    bool Write(QIODevice& device) const;

    // The text a value is written as: doubles with 15 significant digits, byte arrays in Base64.
    static QString ValueText(const QVariant& value);

private:
    struct Node;
    void AddBelow(Node& parent, const QString& key, const QVariant& value);
    static void WriteNode(QString& out, const Node& node, int depth);

    std::unique_ptr<Node> m_root;
};
