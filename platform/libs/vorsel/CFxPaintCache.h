#pragma once
// What the entities of a drawing draw, kept between paints: each entity's extents and the
// primitives its drawing produced, in world coordinates. A repaint then skips entities whose
// extents miss the view without opening them, and draws the others without asking them to draw
// again. Arcs are kept as chords for the view scale they were made at and made again when the
// scale changes; an entity's entry goes when the entity changes or is erased, and the whole cache
// goes when something that entities draw through (a block, a style) changes.

#include "OdDbDatabaseReactor.h"
#include "OdDbObjectId.h"
#include "OdGeExtents3d.h"
#include "OdGiGeometrySink.h"
#include "OdRxObjectImpl.h"
#include "OdString.h"

#include <QFont>
#include <QStaticText>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class OdDbDatabase;

class CFxPaintCache {
public:
    // How a text is painted: its characters and measures, made at its first paint, and its glyphs
    // laid out for one view scale. Kept with the text until the entity changes (its entry goes)
    // and laid out again only when the view scale changes.
    struct TextLayout {
        bool measured = false;
        double boxEnd = 0.0; // end of the text's box along the baseline, in letter heights
        double width = 0.0;  // the font's advances of the text, in letter heights
        bool shaped = false;
        QFont font; // drawn with, 100 pixels high
        QString characters;
        double advance = 0.0; // of the characters in the painting font
        double ascent = 0.0;  // of the glyphs' line in that font
        QStaticText glyphs;
        double pixelSize = -1; // of the view the glyphs were laid out for
        int layouts = 0;       // times the glyphs were laid out
    };
    struct Text {
        OdGePoint3d position;
        OdGeVector3d direction, normal;
        double height, widthFactor, oblique;
        OdString message;
        // Made by the painter; a copy of the text shares it.
        mutable std::shared_ptr<TextLayout> layout;
    };
    // A polyline (a range of the entry's points) or a text (an index into its texts).
    struct Primitive {
        OdGiGeometrySink::Traits traits;
        bool text;
        OdUInt32 first, count;
    };
    struct Entry {
        OdGeExtents3d extents;
        bool hasExtents = false;
        // Made with arcs as chords for this pixel size; 0 when no primitive depends on it.
        double pixelSize = 0;
        std::vector<OdGePoint3d> points;
        std::vector<Text> texts;
        std::vector<Primitive> primitives;
    };

    CFxPaintCache();
    ~CFxPaintCache();
    CFxPaintCache(const CFxPaintCache&) = delete;
    CFxPaintCache& operator=(const CFxPaintCache&) = delete;

    // The entry of an entity of the drawing; made now when there is none. Its primitives suit
    // any pixel size unless Refresh says otherwise. Null for an object that is not an entity.
    const Entry* Get(const OdDbObjectId& id, double pixelSize);
    // The entry again, its arcs made for this pixel size when they were made for another.
    const Entry* Refresh(const OdDbObjectId& id, double pixelSize);
    // The entry as it is kept; null when there is none.
    const Entry* Find(const OdDbObjectId& id) const {
        auto it = m_entries.find(id);
        return it == m_entries.end() ? nullptr : &it->second;
    }
    void Clear() { m_entries.clear(); }
    size_t GetCount() const { return m_entries.size(); }
    // How many entries were made (entities asked to draw) since the cache was made.
    long GetRecordings() const { return m_recordings; }

    // The chords of an arc for a pixel size: none strays more than about a quarter pixel.
    static void ArcPoints(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                          const OdGeVector3d& startVector, double sweep, double pixelSize,
                          std::vector<OdGePoint3d>& points);

private:
    class Reactor : public OdDbDatabaseReactor {
    public:
        CFxPaintCache* owner = nullptr;
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override;
        void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override;
        // Undo and redo of an added entity take it out of the drawing and put it back.
        void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void goodbye(const OdDbDatabase* database) override;
    };
    struct IdHash {
        size_t operator()(const OdDbObjectId& id) const { return std::hash<OdDbStub*>()(id.stub()); }
    };

    void Watch(OdDbDatabase* database);
    void Changed(const OdDbObject* object);
    Entry* Record(const OdDbObjectId& id, double pixelSize, Entry& entry);

    std::unordered_map<OdDbObjectId, Entry, IdHash> m_entries;
    OdStaticRxObject<Reactor> m_reactor;
    OdDbDatabase* m_watched = nullptr;
    long m_recordings = 0;
};
