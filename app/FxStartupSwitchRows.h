#pragma once
// The one table of the program's start-up switches, written after "/" or "-" in any letter case.
// The switches object expands it to parse the arguments; the test that starts the program with
// every switch and every kind of value takes its rows from here, so a switch added later fails
// there until its outcomes are written down.
//
//   X(NAME, CODE, TAKES_VALUE)
// NAME         the switch's name, a string.
// CODE         its CFxStartupSwitches::Code; "b" and "m" share one.
// TAKES_VALUE  whether it consumes the next argument as its value.
// Data only: included where the rows are expanded.
// clang-format off
#define FX_STARTUP_SWITCHES(X)            \
    X("b", kScript, true)                 \
    X("m", kScript, true)                 \
    X("t", kT, true)                      \
    X("c", kC, true)                      \
    X("v", kV, true)                      \
    X("s", kS, true)                      \
    X("r", kR, false)                     \
    X("nologo", kNoLogo, false)           \
    X("p", kProfile, true)                \
    X("nossm", kNoSsm, false)             \
    X("set", kSet, true)                  \
    X("w", kW, true)                      \
    X("pl", kPl, true)                    \
    X("ia", kIgnoreAsserts, false)        \
    X("sa", kShowAsserts, false)          \
    X("d", kDrawing, true)                \
    X("i", kIconic, false)                \
    X("embedding", kEmbedding, false)     \
    X("perfmon", kPerfMon, false)
// clang-format on
