#pragma once
// The nine symbol tables of a drawing and the two records without fields of their own. Each table
// differs from the others only in its class and its record class.

#include "OdCmColor.h"
#include "OdDbFieldIo.h"
#include "OdDbSymbolTable.h"

#define ODDB_DECLARE_TABLE(Table)                                                                            \
    class Table : public OdDbSymbolTable {                                                                   \
        ODRX_DECLARE_MEMBERS(Table);                                                                         \
                                                                                                             \
    protected:                                                                                               \
        Table() = default;                                                                                   \
    };                                                                                                       \
    typedef OdSmartPtr<Table> Table##Ptr;

ODDB_DECLARE_TABLE(OdDbBlockTable)
ODDB_DECLARE_TABLE(OdDbLayerTable)
ODDB_DECLARE_TABLE(OdDbTextStyleTable)
ODDB_DECLARE_TABLE(OdDbLinetypeTable)
ODDB_DECLARE_TABLE(OdDbViewTable)
ODDB_DECLARE_TABLE(OdDbUCSTable)
ODDB_DECLARE_TABLE(OdDbRegAppTable)
// Dimension styles: files give the table a second subclass section of its own.
class OdDbDimStyleTable : public OdDbSymbolTable {
    ODRX_DECLARE_MEMBERS(OdDbDimStyleTable);

public:
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbDimStyleTable() = default;
};
typedef OdSmartPtr<OdDbDimStyleTable> OdDbDimStyleTablePtr;

// Tiled viewports: several records may be named "*ACTIVE" (the tiles of the active view).
class OdDbViewportTable : public OdDbSymbolTable {
    ODRX_DECLARE_MEMBERS(OdDbViewportTable);

public:
    // The current tile: the record chosen last with setActiveViewportId while it is still a live
    // "*ACTIVE" record, else the first live "*ACTIVE" record; null when there is none.
    OdDbObjectId getActiveViewportId() const;
    // The live "*ACTIVE" records in table order.
    OdDbObjectIdArray getActiveViewportIds() const;
    // Makes a live "*ACTIVE" record the current tile; false (and no change) for any other id. The
    // choice lives with the open drawing; files keep the first record as the current one.
    bool setActiveViewportId(const OdDbObjectId& id);
    // The same for a caller that needs a failure reported: an id that is not a live "*ACTIVE"
    // record raises eInvalidInput.
    void SetActiveViewport(const OdDbObjectId& id);

protected:
    OdDbViewportTable() = default;
    bool allowsSharedName(const OdString& name) const override;

private:
    OdDbObjectId m_currentTile;
};
typedef OdSmartPtr<OdDbViewportTable> OdDbViewportTablePtr;

class OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbRegAppTableRecord);

public:
    OdString dxfName() const override { return OdString("APPID"); }
    // Only the subclass marker: the record keeps no fields of its own, and the file's groups
    // under the marker travel back as the file gave them.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbRegAppTableRecord() = default;
};
typedef OdSmartPtr<OdDbRegAppTableRecord> OdDbRegAppTableRecordPtr;

// The dimension variables a dimension style keeps: X(type, getter, setter, group code, default).
// Arrow blocks are block records (null: the closed filled arrow); colours keep their index.
#define ODDB_DIMSTYLE_FIELDS(X)                                                                              \
    X(OdString, dimpost, setDimpost, 3, OdString())                                                          \
    X(OdString, dimapost, setDimapost, 4, OdString())                                                        \
    X(double, dimscale, setDimscale, 40, 1.0)                                                                \
    X(double, dimasz, setDimasz, 41, 0.18)                                                                   \
    X(double, dimexo, setDimexo, 42, 0.0625)                                                                 \
    X(double, dimdli, setDimdli, 43, 0.38)                                                                   \
    X(double, dimexe, setDimexe, 44, 0.18)                                                                   \
    X(double, dimrnd, setDimrnd, 45, 0.0)                                                                    \
    X(double, dimdle, setDimdle, 46, 0.0)                                                                    \
    X(double, dimtp, setDimtp, 47, 0.0)                                                                      \
    X(double, dimtm, setDimtm, 48, 0.0)                                                                      \
    X(double, dimtxt, setDimtxt, 140, 0.18)                                                                  \
    X(double, dimcen, setDimcen, 141, 0.09)                                                                  \
    X(double, dimtsz, setDimtsz, 142, 0.0)                                                                   \
    X(double, dimaltf, setDimaltf, 143, 25.4)                                                                \
    X(double, dimlfac, setDimlfac, 144, 1.0)                                                                 \
    X(double, dimtvp, setDimtvp, 145, 0.0)                                                                   \
    X(double, dimtfac, setDimtfac, 146, 1.0)                                                                 \
    X(double, dimgap, setDimgap, 147, 0.09)                                                                  \
    X(bool, dimtol, setDimtol, 71, false)                                                                    \
    X(bool, dimlim, setDimlim, 72, false)                                                                    \
    X(bool, dimtih, setDimtih, 73, true)                                                                     \
    X(bool, dimtoh, setDimtoh, 74, true)                                                                     \
    X(bool, dimse1, setDimse1, 75, false)                                                                    \
    X(bool, dimse2, setDimse2, 76, false)                                                                    \
    X(OdInt16, dimtad, setDimtad, 77, 0)                                                                     \
    X(OdInt16, dimzin, setDimzin, 78, 0)                                                                     \
    X(bool, dimalt, setDimalt, 170, false)                                                                   \
    X(OdInt16, dimaltd, setDimaltd, 171, 2)                                                                  \
    X(bool, dimtofl, setDimtofl, 172, false)                                                                 \
    X(bool, dimsah, setDimsah, 173, false)                                                                   \
    X(bool, dimtix, setDimtix, 174, false)                                                                   \
    X(bool, dimsoxd, setDimsoxd, 175, false)                                                                 \
    X(OdCmColor, dimclrd, setDimclrd, 176, OdCmColor(0))                                                     \
    X(OdCmColor, dimclre, setDimclre, 177, OdCmColor(0))                                                     \
    X(OdCmColor, dimclrt, setDimclrt, 178, OdCmColor(0))                                                     \
    X(OdInt16, dimlunit, setDimlunit, 270, 2)                                                                \
    X(OdInt16, dimdec, setDimdec, 271, 4)                                                                    \
    X(OdInt16, dimtdec, setDimtdec, 272, 4)                                                                  \
    X(OdInt16, dimaltu, setDimaltu, 273, 2)                                                                  \
    X(OdInt16, dimalttd, setDimalttd, 274, 2)                                                                \
    X(OdInt16, dimaunit, setDimaunit, 275, 0)                                                                \
    X(OdInt16, dimjust, setDimjust, 280, 0)                                                                  \
    X(bool, dimsd1, setDimsd1, 281, false)                                                                   \
    X(bool, dimsd2, setDimsd2, 282, false)                                                                   \
    X(OdInt16, dimtolj, setDimtolj, 283, 1)                                                                  \
    X(OdInt16, dimtzin, setDimtzin, 284, 0)                                                                  \
    X(OdInt16, dimaltz, setDimaltz, 285, 0)                                                                  \
    X(OdInt16, dimalttz, setDimalttz, 286, 0)                                                                \
    X(bool, dimupt, setDimupt, 288, false)                                                                   \
    X(OdInt16, dimatfit, setDimatfit, 289, 3)                                                                \
    X(OdInt16, dimtmove, setDimtmove, 279, 0)                                                                \
    X(OdDbObjectId, dimtxsty, setDimtxsty, 340, OdDbObjectId())                                              \
    X(OdDbObjectId, dimblk, setDimblk, 342, OdDbObjectId())                                                  \
    X(OdDbObjectId, dimblk1, setDimblk1, 343, OdDbObjectId())                                                \
    X(OdDbObjectId, dimblk2, setDimblk2, 344, OdDbObjectId())

class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_DIMSTYLE_FIELDS)

    OdString dxfName() const override { return OdString("DIMSTYLE"); }

protected:
    OdDbDimStyleTableRecord() = default;

private:
    // Files of release 12 name the arrow blocks (groups 5, 6 and 7) instead of pointing at their
    // records. The names a file gave, and the blocks they stood for when read: a name is written
    // back while its arrow is still that block, so that other programs read the name they wrote.
    enum { kArrows = 3 };
    void readArrowNames(OdDbDxfFiler* filer, int code);
    void resolveArrowNames();
    void writeArrowNames(OdDbDxfFiler* filer) const;
    OdDbObjectId& arrow(int i);
    const OdDbObjectId& arrow(int i) const;
    OdString m_arrowNames[kArrows];
    OdDbObjectId m_arrowNamedIds[kArrows];
};
typedef OdSmartPtr<OdDbDimStyleTableRecord> OdDbDimStyleTableRecordPtr;
