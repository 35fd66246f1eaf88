/*
 * Stores the elements behind one pointer to a heap block that begins with a reference count, a
 * size and a capacity. Copying an array only raises the count; methods that edit elements pass
 * through detach, which first gives this array a block of its own with enough room. Const methods
 * skip that step and read the shared block directly. Element access through at checks the index
 * and throws eInvalidIndex for a bad one. A null pointer stands for an empty array without
 * storage.
 */
#pragma once
// Dynamic array with copy-on-write: copies share one reference-counted buffer until one of them
// changes, so a copy taken before a change keeps seeing the old contents.
//
// A reference or pointer obtained from a non-const accessor stays valid only until the next change
// of the array or of a copy of it.

#include "OdError.h"
#include "OdaCommon.h"

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <utility>

template <class T> class OdArray {
public:
    typedef unsigned int size_type;
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    OdArray() = default;
    // Sets capacity only: the new array has size 0, so elements must still be appended before they
    // can be indexed.
    explicit OdArray(size_type physicalLength) { reserve(physicalLength); }
    OdArray(std::initializer_list<T> items) {
        reserve(static_cast<size_type>(items.size()));
        for (const T& item : items)
            push_back(item);
    }
    OdArray(const OdArray& other) : m_buf(other.m_buf) { addRef(); }
    OdArray(OdArray&& other) noexcept : m_buf(other.m_buf) { other.m_buf = nullptr; }
    ~OdArray() { releaseBuffer(); }

    OdArray& operator=(const OdArray& other) {
        if (m_buf != other.m_buf) {
            Buffer* old = m_buf;
            m_buf = other.m_buf;
            addRef();
            // The old buffer goes last, so that other stays alive even if it is reachable only
            // through an element of that buffer.
            releaseBuffer(old);
        }
        return *this;
    }
    void swap(OdArray& other) noexcept {
        Buffer* mine = m_buf;
        m_buf = other.m_buf;
        other.m_buf = mine;
    }
    OdArray& operator=(OdArray&& other) noexcept {
        if (this != &other) {
            releaseBuffer();
            m_buf = other.m_buf;
            other.m_buf = nullptr;
        }
        return *this;
    }

    size_type size() const { return m_buf ? m_buf->size : 0; }
    size_type length() const { return size(); }
    size_type logicalLength() const { return size(); }
    size_type physicalLength() const { return m_buf ? m_buf->capacity : 0; }
    bool isEmpty() const { return size() == 0; }
    bool empty() const { return isEmpty(); }

    const T* asArrayPtr() const { return m_buf ? m_buf->data() : nullptr; }
    const T* getPtr() const { return asArrayPtr(); }
    // The caller may write through the result, so a shared buffer is copied first. The non-const
    // begin, end, at and operator[] do the same, even when the caller only reads. An empty array
    // without storage gives null.
    T* asArrayPtr() {
        detach(size());
        return m_buf ? m_buf->data() : nullptr;
    }

    const_iterator begin() const { return asArrayPtr(); }
    const_iterator end() const { return asArrayPtr() + size(); }
    iterator begin() { return asArrayPtr(); }
    iterator end() { return asArrayPtr() + size(); }

    const T& at(size_type i) const {
        check(i);
        return m_buf->data()[i];
    }
    T& at(size_type i) {
        check(i);
        detach(size());
        return m_buf->data()[i];
    }
    const T& operator[](size_type i) const { return at(i); }
    T& operator[](size_type i) { return at(i); }
    const T& getAt(size_type i) const { return at(i); }
    OdArray& setAt(size_type i, const T& value) {
        at(i) = value;
        return *this;
    }
    const T& first() const { return at(0); }
    const T& last() const { return at(size() - 1); }
    T& first() { return at(0); }
    T& last() { return at(size() - 1); }

    // Appends and returns the index of the new element.
    size_type append(const T& value) {
        insertAt(size(), value);
        return size() - 1;
    }
    OdArray& append(const OdArray& other) {
        // Keep holds a second reference, which fixes the source's length and contents. Appending
        // [1, 2] to itself makes the first insertAt detach from keep, which still has two
        // elements, and the result is [1, 2, 1, 2].
        const OdArray keep(other); // the source may be this array
        for (size_type i = 0; i < keep.size(); ++i)
            insertAt(size(), keep[i]);
        return *this;
    }
    void push_back(const T& value) { insertAt(size(), value); }

    OdArray& insertAt(size_type index, const T& value) {
        if (index > size())
            throw OdError(eInvalidIndex);
        T copy(value); // the value may live in this array
        size_type n = size();
        detach(n + 1);
        T* d = m_buf->data();
        if (index == n) {
            new (d + n) T(std::move(copy));
        } else {
            // Slot n is raw memory, so the last element is constructed there, while the others are
            // assigned into live slots from the back. Inserting X at 1 in [A, B, C] puts C in slot
            // 3, B in slot 2, then X in slot 1.
            new (d + n) T(std::move(d[n - 1]));
            for (size_type i = n - 1; i > index; --i)
                d[i] = std::move(d[i - 1]);
            d[index] = std::move(copy);
        }
        ++m_buf->size;
        return *this;
    }

    OdArray& removeAt(size_type index) {
        check(index);
        detach(size());
        T* d = m_buf->data();
        for (size_type i = index; i + 1 < m_buf->size; ++i)
            d[i] = std::move(d[i + 1]);
        d[--m_buf->size].~T();
        return *this;
    }
    OdArray& removeFirst() { return removeAt(0); }
    // On an empty array size() - 1 wraps to the largest unsigned value, which check rejects;
    // last() relies on this too.
    OdArray& removeLast() { return removeAt(size() - 1); }
    // Removes the elements from start to end, both included.
    OdArray& removeSubArray(size_type start, size_type end) {
        if (start > end)
            throw OdError(eInvalidIndex);
        check(end);
        // Each removal moves the rest down, so the next one to go is again at start. For start 1
        // and end 3, i runs 4, 3, 2 and three elements are removed.
        for (size_type i = end + 1; i > start; --i)
            removeAt(start);
        return *this;
    }
    // Removes the first element equal to the value at or after start.
    bool remove(const T& value, size_type start = 0) {
        size_type index;
        if (!find(value, index, start))
            return false;
        removeAt(index);
        return true;
    }
    // Drops this array's reference together with its capacity; copies that share the buffer keep
    // their contents.
    OdArray& removeAll() {
        releaseBuffer();
        return *this;
    }
    void clear() { removeAll(); }

    // The index is written only on success, and a start at or past the end finds nothing.
    bool find(const T& value, size_type& index, size_type start = 0) const {
        for (size_type i = start; i < size(); ++i)
            if (m_buf->data()[i] == value) {
                index = i;
                return true;
            }
        return false;
    }
    bool contains(const T& value, size_type start = 0) const {
        size_type index;
        return find(value, index, start);
    }

    OdArray& reserve(size_type capacity) {
        // Never shrinks, and a shared buffer that is already large enough stays shared.
        if (capacity > physicalLength())
            detach(capacity);
        return *this;
    }
    OdArray& resize(size_type n) { return resize(n, T()); }
    OdArray& resize(size_type n, const T& fill) {
        // The fill value may live in this array, and detach can free the buffer it is in.
        const T copy(fill);
        if (n < size()) {
            // Shrinking destroys the tail but keeps the capacity.
            detach(size());
            while (m_buf->size > n)
                m_buf->data()[--m_buf->size].~T();
        } else if (n > size()) {
            detach(n);
            while (m_buf->size < n)
                new (m_buf->data() + m_buf->size++) T(copy);
        }
        return *this;
    }
    OdArray& setLogicalLength(size_type n) { return resize(n); }

    bool operator==(const OdArray& other) const {
        if (size() != other.size())
            return false;
        for (size_type i = 0; i < size(); ++i)
            if (!(at(i) == other.at(i)))
                return false;
        return true;
    }
    bool operator!=(const OdArray& other) const { return !(*this == other); }

    // Whether two arrays share one buffer (a copy not yet changed).
    bool sharesBufferWith(const OdArray& other) const { return m_buf && m_buf == other.m_buf; }

private:
    // The alignment rounds the header's size up, so that the elements starting right behind it are
    // aligned too.
    struct alignas(alignof(std::max_align_t)) Buffer {
        std::atomic<int> refs{1};
        size_type size = 0;
        size_type capacity = 0;
        T* data() { return reinterpret_cast<T*>(this + 1); }
    };
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned elements are not supported");

    void check(size_type i) const {
        if (i >= size())
            throw OdError(eInvalidIndex);
    }
    void addRef() {
        if (m_buf)
            ++m_buf->refs;
    }
    // The last owner destroys the elements and the header by hand, because both were built with
    // placement new in raw memory.
    static void releaseBuffer(Buffer* b) {
        if (b && --b->refs == 0) {
            for (size_type i = 0; i < b->size; ++i)
                b->data()[i].~T();
            b->~Buffer();
            ::operator delete(b);
        }
    }
    void releaseBuffer() {
        releaseBuffer(m_buf);
        m_buf = nullptr;
    }
    // Makes this array the only owner of a buffer that holds at least minCapacity elements.
    void detach(size_type minCapacity) {
        if (m_buf && m_buf->refs == 1 && m_buf->capacity >= minCapacity)
            return;
        size_type cap = physicalLength();
        // Growth at least doubles the capacity, so repeated appends seldom reallocate. The first
        // element gets room for 4, a fifth raises 4 to 8, and a request for 20 from 8 gives
        // exactly 20. A shared buffer that is large enough is copied at its present capacity.
        if (cap < minCapacity)
            cap = minCapacity < 4 ? 4 : (minCapacity > cap * 2 ? minCapacity : cap * 2);
        if (cap == 0)
            return;
        void* mem = ::operator new(sizeof(Buffer) + sizeof(T) * cap);
        Buffer* nb = new (mem) Buffer;
        nb->capacity = cap;
        if (m_buf) {
            // A sole owner may move its elements out, but a shared buffer must be copied because
            // other arrays still read it.
            bool unique = m_buf->refs == 1;
            try {
                // The new size grows with each element built, so if a constructor throws,
                // releaseBuffer destroys exactly those and m_buf still points to the old buffer.
                for (size_type i = 0; i < m_buf->size; ++i, ++nb->size) {
                    if (unique)
                        new (nb->data() + i) T(std::move_if_noexcept(m_buf->data()[i]));
                    else
                        new (nb->data() + i) T(m_buf->data()[i]);
                }
            } catch (...) {
                releaseBuffer(nb);
                throw;
            }
        }
        releaseBuffer(m_buf);
        m_buf = nb;
    }

    Buffer* m_buf = nullptr;
};

typedef OdArray<OdUInt8> OdUInt8Array;
typedef OdArray<OdInt16> OdInt16Array;
typedef OdArray<OdInt32> OdInt32Array;
typedef OdArray<OdUInt32> OdUInt32Array;
typedef OdArray<double> OdDoubleArray;
typedef OdUInt8Array OdBinaryData;
