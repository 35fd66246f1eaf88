// The LISP engine: the least interpreter that lets LISP programs define commands and start-up
// files run. Special forms defun, setq, progn, if and quote; the functions + - * / = < > strcat
// princ prompt command and load. Variables are dynamically scoped: a defined function binds its
// parameters and locals for the span of its call. A function named C:X defines the command X
// through the host.
#pragma once

#include "CQuollEngine.h"
#include "QuollValue.h"

#include <cstdint>
#include <map>

class QuollEngine final : public CQuollEngine {
public:
    QuollEngine();

    void Attach(CDaVIRIKernel* kernel) override { m_kernel = kernel; }
    void Evaluate(const CFxString& expression, OdResBufPtr& result, int flag) override;
    void Start() override { m_started = true; }
    void Stop() override { m_started = false; }
    bool LoadFile(const CFxString& file) override;
    bool IsStarted() const override { return m_started; }

    CDaVIRIKernel* Kernel() const { return m_kernel; }
    // Reads and evaluates a file; its last value. Raises QuollError when it cannot be found.
    QuollPtr Load(const std::u16string& file);
    // The value as the command window shows it: strings quoted (or plain with plainStrings).
    std::u16string Show(const QuollPtr& value, bool plainStrings);

private:
    QuollPtr Eval(const QuollPtr& form);
    QuollPtr EvalList(const QuollPtr& form);
    QuollPtr Call(const QuollPtr& function, const QuollArgs& args, const std::u16string& name);
    QuollPtr EvalBody(const QuollArgs& body, size_t from);
    QuollPtr Defun(const QuollArgs& form);
    QuollPtr Setq(const QuollArgs& form);
    QuollPtr Lookup(const std::u16string& name) const;
    void Set(const std::u16string& name, QuollPtr value);
    void Report(const std::string& reason);
    std::u16string ShowReal(double value);

    CDaVIRIKernel* m_kernel = nullptr;
    bool m_started = false;
    int m_depth = 0;
    // Evaluation steps so far; every so many the host is asked whether the user asked to stop.
    std::uint32_t m_steps = 0;
    std::map<std::u16string, QuollPtr> m_globals;

    friend class QuollDepthGuard;
};
