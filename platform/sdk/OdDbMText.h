#pragma once
// A paragraph of text: its contents (with inline format codes, "\P" breaking paragraphs), the
// point it is attached by, the letter height, the reference width and the direction of its
// lines.

#include "OdDbEntity.h"
#include "OdResBuf.h"

#include <memory>
#include <vector>

class OdFont;
struct OdDbMTextFrame;

class OdDbMText : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbMText);

public:
    enum AttachmentPoint {
        kTopLeft = 1,
        kTopCenter,
        kTopRight,
        kMiddleLeft,
        kMiddleCenter,
        kMiddleRight,
        kBottomLeft,
        kBottomCenter,
        kBottomRight
    };

    OdGePoint3d location() const;
    void setLocation(const OdGePoint3d& location);
    double textHeight() const;
    void setTextHeight(double height);
    double width() const;
    void setWidth(double width);
    AttachmentPoint attachment() const;
    void setAttachment(AttachmentPoint attachment);
    OdString contents() const;
    void setContents(const OdString& contents);
    OdDbObjectId textStyle() const;
    void setTextStyle(const OdDbObjectId& style);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    // The direction of the lines, in the plane of the normal.
    OdGeVector3d direction() const;
    void setDirection(const OdGeVector3d& direction);
    // The angle of the direction from the x axis of the normal's plane.
    double rotation() const;
    void setRotation(double angle);
    double lineSpacingFactor() const;
    void setLineSpacingFactor(double factor);
    // The contents without format codes, one entry per paragraph line.
    std::vector<OdString> plainLines() const;
    // The lines as drawn, as plain text: the paragraph lines broken between words where they
    // would run past the reference width, measured with the font of the style and the heights
    // the contents set. A word longer than the width keeps a line of its own; a width of 0
    // breaks nothing.
    std::vector<OdString> layoutLines() const;
    // Where and how the paragraph is set, for its layout (OdDbMTextLayout).
    OdDbMTextFrame frame() const;
    // The font of the style; null for the default metrics.
    const OdFont* font() const;
    // Current text style and height of the database besides the entity's defaults.
    void setDatabaseDefaults(OdDbDatabase* db = nullptr);

    OdString dxfName() const override { return OdString("MTEXT"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Grips: the location.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;
    void getInsertionPoints(OdGePoint3dArray& points) const override;

protected:
    OdDbMText() = default;

private:
    OdGePoint3d m_location;
    double m_height = 0.2;
    double m_width = 0.0;
    OdInt16 m_attachment = kTopLeft;
    OdInt16 m_drawingDirection = 1;
    OdString m_contents;
    OdDbObjectId m_style;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGeVector3d m_direction = OdGeVector3d::kXAxis;
    OdInt16 m_lineSpacingStyle = 1;
    double m_lineSpacingFactor = 1.0;
    // Whether the file gave the direction as a rotation angle (group 50) rather than a vector.
    bool m_rotationForm = false;
    // The groups of the object embedded after "101 Embedded Object" (the column data that files
    // of 2018 and later carry), kept apart from the entity's own values and written back after
    // them as they came.
    std::vector<OdResBufPtr> m_embedded;

    // The columns the embedded object describes: static ones (a count, each its own text up to
    // "\N") or dynamic ones the text flows through (of one height, as many as it takes, or of
    // the heights given, the last taking the rest), their width and the gap between them.
    struct Columns {
        int type = 0; // 0 none, 1 static, 2 dynamic
        int count = 0;
        double width = 0.0, gutter = 0.0;
        bool autoHeight = false;
        double height = 0.0;         // of each column where autoHeight
        std::vector<double> heights; // of each column otherwise
    };
    // False for none, or for columns too ill-described to draw.
    bool columns(Columns& columns) const;
    void updateEmbedded(double scale);
    static std::vector<OdString> plainLinesOf(const OdString& contents);

    // The layout of the text without columns, kept with the contents and frame it was made from:
    // a text of many paragraphs takes a while to lay out, and every look at it (its extents, each
    // paint, a pick) would lay it out again. Made afresh whenever either differs.
    struct KeptLayout;
    std::shared_ptr<const KeptLayout> layout() const;
    mutable std::shared_ptr<const KeptLayout> m_keptLayout;
};

typedef OdSmartPtr<OdDbMText> OdDbMTextPtr;
