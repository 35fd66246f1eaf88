// The graphics model of one drawing: the cache of the drawing's vectorised graphics. Made by
// CreateModel for each drawing database and deleted with it.
#pragma once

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

private:
    OdDbDatabase* m_database;
    int m_releaseCount = 0;
};

// A new graphics model for the drawing, owned by the caller.
CFxGsModel* CreateModel(OdDbDatabase* database);
