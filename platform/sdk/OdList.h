#pragma once
// Doubly linked list of the SDK.

#include <list>

template <class T> class OdList : public std::list<T> {
public:
    using std::list<T>::list;
};
