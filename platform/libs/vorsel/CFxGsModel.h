// The graphics model of one drawing: the cache of the drawing's vectorised graphics. Made by
// CreateModel for each drawing database and deleted with it.
#pragma once

#include "OdDbObjectId.h"

#include <unordered_map>
#include <vector>

class OdDbDatabase;

class CFxGsModel {
public:
    explicit CFxGsModel(OdDbDatabase* database) : m_database(database) {}
    virtual ~CFxGsModel() = default;

    OdDbDatabase* GetDatabase() const { return m_database; }
    // Drops every cached graphic of the drawing; the drawing itself does not change.
    virtual void ReleaseCachedGraphics(OdDbDatabase* database);
    // How often the cache has been dropped.
    int GetReleaseCount() const { return m_releaseCount; }

    // One request to redraw entities: the ids, and the highlight flags to take on and to drop.
    struct Redraw {
        std::vector<OdDbObjectId> ids;
        int set = 0;
        int clear = 0;
    };
    // Asks for the entities to be drawn again with the flags changed; the cache keeps the
    // most recent requests (at least kKeptRedraws of them).
    virtual void RedrawEntities(const std::vector<OdDbObjectId>& ids, int set, int clear);
    const std::vector<Redraw>& GetRedraws() const { return m_redraws; }
    // The highlight flags an entity is drawn with now; 0 for none.
    int GetHighlightFlags(const OdDbObjectId& id) const;
    bool HasHighlights() const { return !m_highlights.empty(); }
    // Counts the changes of highlight flags, so that a cached picture knows when it is stale.
    int GetHighlightGeneration() const { return m_highlightGeneration; }
    // One entity; the last argument (the viewport, -1 for all) is not used by this model.
    void RedrawEntity(const OdDbObjectId& id, int set, int clear, int viewport);

    // Readies the model for the views of a layout that is about to be set up.
    virtual void Prepare() { ++m_preparations; }
    int GetPreparationCount() const { return m_preparations; }

    static constexpr size_t kKeptRedraws = 256;

private:
    OdDbDatabase* m_database;
    int m_releaseCount = 0;
    int m_preparations = 0;
    std::vector<Redraw> m_redraws;
    // By entity: a paint asks for every entity it draws.
    std::unordered_map<OdDbStub*, int> m_highlights;
    int m_highlightGeneration = 0;
};

// A new graphics model for the drawing, owned by the caller.
CFxGsModel* CreateModel(OdDbDatabase* database);
