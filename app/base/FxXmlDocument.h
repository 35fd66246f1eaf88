#pragma once
// Every XML file the program keeps and builds a document of (customization files, workspaces,
// command aliases, the proxy configuration) is parsed here, with a cap on how deeply its elements
// nest. A document tree is built and freed by recursion, and its cost grows with the square of
// the nesting: a file nested past the cap is refused, before any node is made, with the place
// of the first element too deep, so that the caller can name the file and go on without it.

#include <QString>

class QByteArray;
class QDomDocument;
class QIODevice;

// Deeper than any file the program writes (a menu nests a few dozen levels at most).
constexpr int kFxMaxXmlDepth = 256;

// Whether the text is well-formed XML whose elements nest at most maxDepth levels deep. One pass
// of a stream reader that stops at the first fault, so its cost is bounded by the text's size
// however the text nests. The message, line and column tell the first fault.
bool FxCheckXmlNesting(const QByteArray& text, QString& message, int& line, int& column,
                       int maxDepth = kFxMaxXmlDepth);

// Whether elements of the text nest more than maxDepth levels deep before any fault of the text:
// for a reader that keeps what a malformed file gives up to its fault.
bool FxXmlNestsTooDeep(const QByteArray& text, int maxDepth = kFxMaxXmlDepth);

// Reads the rest of the device (which the caller has opened and bounded) into a document after
// FxCheckXmlNesting; false with the fault's message and place otherwise. Namespaces are processed.
bool FxParseXmlDocument(QIODevice& device, QDomDocument& document, QString& message, int& line, int& column);

// "elements are nested more than N levels deep": what every reader says of a file past the cap.
QString FxXmlTooDeepMessage(int maxDepth = kFxMaxXmlDepth);

// The reader's message of a fault at the line and column of the text, with a character a person
// cannot see (a NUL byte, another control character) found there named in words: the reader says
// "Unexpected ''." of a NUL byte and "Invalid XML name." of a name that holds a control character.
QString FxReadableXmlMessage(const QString& message, const QByteArray& text, qint64 line, qint64 column);

// The same message, named the same way for every file: "line L, column C: what".
QString FxXmlProblemText(const QString& message, int line, int column);
