// The LISP engine library. No LISP interpreter is available on this platform: the engine keeps
// its host and its started state and counts the expressions it is given, which evaluate to no
// value.

#include "CQuollEngine.h"

namespace {

class QuollEngine final : public CQuollEngine {
public:
    void Attach(CDaVIRIKernel* kernel) override { m_kernel = kernel; }
    void Evaluate(const OdString&, OdResBufPtr&, int) override { ++m_evaluations; }
    void Start() override { m_started = true; }
    void Stop() override { m_started = false; }
    bool IsStarted() const override { return m_started; }
    int EvaluationCount() const override { return m_evaluations; }

private:
    CDaVIRIKernel* m_kernel = nullptr;
    bool m_started = false;
    int m_evaluations = 0;
};

} // namespace

extern "C" __attribute__((visibility("default"))) CQuollEngine* CreateQuoll() {
    return new QuollEngine;
}

extern "C" __attribute__((visibility("default"))) void DeleteQuoll(CQuollEngine* engine) {
    delete static_cast<QuollEngine*>(engine);
}
