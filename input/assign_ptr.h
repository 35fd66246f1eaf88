#pragma once
// How a request hands its result back at its end: the caller's output pointer (which may be null
// when the caller does not want the value) and the value are both held by address, and the value
// is copied only when both are there.

class assign {
public:
    virtual ~assign() = default;
    // Whether there is both an output and a value.
    virtual bool check() const = 0;
    // Copies the value into the output when check() holds.
    virtual void operator()() const = 0;
};

template <typename T> class assign_ptr : public assign {
public:
    assign_ptr(T* const* output, const T* value) : m_output(output), m_value(value) {}
    bool check() const override { return m_output && *m_output && m_value; }
    void operator()() const override {
        if (check())
            **m_output = *m_value;
    }

private:
    T* const* m_output;
    const T* m_value;
};
