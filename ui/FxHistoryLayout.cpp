#include "FxHistoryLayout.h"

#include <QFont>
#include <QSizeF>
#include <QTextDocument>
#include <QTextOption>
#include <private/qtextdocumentlayout_p.h>

namespace {

class CFxHistoryLayout : public QTextDocumentLayout {
public:
    explicit CFxHistoryLayout(QTextDocument* document);

protected:
    void documentChanged(int from, int oldLength, int length) override;

private:
    // Everything besides the text that decides where the lines break.
    struct Shape {
        QSizeF pageSize;
        QFont font;
        qreal margin = 0;
        qreal indent = 0;
        qreal tabStop = 0;
        QTextOption::WrapMode wrap = QTextOption::WordWrap;
        Qt::Alignment alignment;
        QTextOption::Flags flags;
        Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
        bool operator==(const Shape& other) const;
    };
    Shape CurrentShape() const;
    bool IsWholeDocument(int from, int oldLength, int length) const;

    Shape m_laidOut;
    bool m_laidOutWhole = false;
    bool m_edited = false;
};

CFxHistoryLayout::CFxHistoryLayout(QTextDocument* document) : QTextDocumentLayout(document) {
    // The document reports an edit before it asks for its layout; that request is never skipped.
    connect(document, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed > 0 || added > 0)
            m_edited = true;
    });
}

bool CFxHistoryLayout::Shape::operator==(const Shape& other) const {
    return pageSize == other.pageSize && font == other.font && margin == other.margin &&
           indent == other.indent && tabStop == other.tabStop && wrap == other.wrap &&
           alignment == other.alignment && flags == other.flags && direction == other.direction;
}

CFxHistoryLayout::Shape CFxHistoryLayout::CurrentShape() const {
    const QTextDocument* text = document();
    const QTextOption option = text->defaultTextOption();
    Shape shape;
    shape.pageSize = text->pageSize();
    shape.font = text->defaultFont();
    shape.margin = text->documentMargin();
    shape.indent = text->indentWidth();
    shape.tabStop = option.tabStopDistance();
    shape.wrap = option.wrapMode();
    shape.alignment = option.alignment();
    shape.flags = option.flags();
    shape.direction = option.textDirection();
    return shape;
}

// The text edit, a new width, font or option ask for the whole document as changed, with no old
// length; an edit names its own range.
bool CFxHistoryLayout::IsWholeDocument(int from, int oldLength, int length) const {
    return from == 0 && oldLength == 0 && length == document()->characterCount();
}

void CFxHistoryLayout::documentChanged(int from, int oldLength, int length) {
    const Shape shape = CurrentShape();
    const bool whole = IsWholeDocument(from, oldLength, length);
    if (m_laidOutWhole && !m_edited && whole && shape == m_laidOut) {
        // The lines stay, but the edit that now shows this history still shows what it painted of
        // the one before: all of it is painted again.
        emit update();
        return;
    }
    m_edited = false;
    QTextDocumentLayout::documentChanged(from, oldLength, length);
    // An edit is laid out where it happened; the rest keeps its lines, so they stay valid.
    if (whole) {
        m_laidOut = shape;
        m_laidOutWhole = true;
    }
}

} // namespace

void FxInstallHistoryLayout(QTextDocument* document) {
    if (document && !dynamic_cast<CFxHistoryLayout*>(document->documentLayout()))
        document->setDocumentLayout(new CFxHistoryLayout(document));
}
