// An entity as the selection code describes it: by its id path when it is in a database, or by
// the objects themselves when it is not. One of the two parts is set.
#pragma once

#include "CFxSubentPath.h"
#include "CFxSubentRxPath.h"

#include <vector>

class CFxDetailedSubentPath {
public:
    CFxDetailedSubentPath() = default;
    explicit CFxDetailedSubentPath(CFxSubentPath* path) : m_path(path) {}
    explicit CFxDetailedSubentPath(CFxSubentRxPath* objects) : m_objects(objects) {}

    CFxSubentPath* subentPath() const { return m_path.get(); }
    CFxSubentRxPath* objectList() const { return m_objects.get(); }

private:
    CFxSubentPathPtr m_path;
    CFxSubentRxPathPtr m_objects;
};

// The two entities a point lies on, as an intersection snap finds them; the second is empty for
// a point on one entity.
class CFxDetailedSubentPathPair {
public:
    CFxDetailedSubentPathPair() = default;
    CFxDetailedSubentPathPair(const CFxDetailedSubentPath& first, const CFxDetailedSubentPath& second)
        : m_first(first), m_second(second) {}
    const CFxDetailedSubentPath& first() const { return m_first; }
    const CFxDetailedSubentPath& second() const { return m_second; }

private:
    CFxDetailedSubentPath m_first;
    CFxDetailedSubentPath m_second;
};

// A collection of paths in the order they were found.
class CFxSubentPaths {
public:
    void append(CFxSubentPath* path) { m_paths.emplace_back(path); }
    size_t size() const { return m_paths.size(); }
    bool isEmpty() const { return m_paths.empty(); }
    CFxSubentPath* at(size_t index) const { return m_paths[index].get(); }

private:
    std::vector<CFxSubentPathPtr> m_paths;
};
