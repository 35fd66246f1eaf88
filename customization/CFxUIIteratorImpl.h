// The iterator that the model hands out over one of its ordered maps (groups, workspaces,
// definitions), in key order. The map must outlive the iterator and not change under it.
#pragma once

#include "CFxUI.h"

template <class Interface, class Map> class CFxUIIteratorImpl : public CFxUIIterator<Interface> {
public:
    explicit CFxUIIteratorImpl(const Map& map) : m_map(map), m_position(map.begin()) {}
    bool IsDone() const override { return m_position == m_map.end(); }
    void Next() override {
        if (!IsDone())
            ++m_position;
    }
    void Start() override { m_position = m_map.begin(); }
    Interface* GetCurrent() override { return IsDone() ? nullptr : m_position->second; }

private:
    const Map& m_map;
    typename Map::const_iterator m_position;
};
