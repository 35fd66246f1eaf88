#pragma once
// The unit definitions of the extension API's unit conversion, read from a units file: synonym
// records (names that mean one unit, the first canonical) and relations (1 unit of the names =
// factor x the base unit + offset). Names are kept upper case between blanks (" INCH IN "), so
// that a unit is found as a whole word by a plain substring search.
//
// The file is 8-bit text read in pieces of at most kReadSize characters. A piece starting with ";"
// is a comment; the others, right-trimmed, with every "," after the first character made a blank:
//   "%names"          a synonym record
//   "$names"          starts a relation
//   "=factor base"    the factor and the base unit of the pending relation (no number: 1)
//   ">offset"         the offset of the pending relation (no number: 0)
// Anything else is ignored. A relation is kept when it has a base unit and a factor other than 0.

#include "CFxString.h"

#include <functional>
#include <istream>
#include <vector>

class CFxUnitsFormatter;

class CKVTUnitTable {
public:
    struct Record {
        CFxString names;
        CFxString baseNames;
        double factor = 0.0;
        double offset = 0.0;
        // 'V' a synonym line, 'F' a relation, ' ' while a relation is being read.
        char kind = ' ';
    };
    // Receives the message of a refused line or relation.
    typedef std::function<void(const CFxString& message)> Alert;

    static constexpr int kReadSize = 80;
    static constexpr int kRtNorm = 5100;
    static constexpr int kRtError = -5001;

    // The table counts as loaded as soon as it holds a record.
    bool IsLoaded() const { return !m_records.empty(); }
    const std::vector<Record>& GetRecords() const { return m_records; }
    void Clear() { m_records.clear(); }

    // Reads the definitions of the stream into the table; numbers are read by the formatter.
    // 5100; -5001 after a refused relation or a factor or offset line with no relation, each with
    // its message; a number the formatter cannot read ends the load with the formatter's status.
    // What was appended before a failure stays.
    int Load(std::istream& in, const CFxString& fileName, const CFxUnitsFormatter& formatter,
             const Alert& alert);

    // The value converted from unit a to unit b: 5100 with the result, -5001 when no relation or
    // chain of relations connects them (the result then holds the value reached so far).
    int Convert(double value, const CFxString& a, const CFxString& b, double& result) const;

    // " NAME " in upper case: the form in which names are searched.
    static CFxString Padded(const CFxString& name);

private:
    struct LoadState;
    int LoadLine(const CFxString& line, LoadState& state);
    int ReadNumberLine(const CFxString& line, bool isFactor, LoadState& state);
    bool CheckPending(LoadState& state, int lineNumber);
    int DirectPass(double value, CFxString& a, CFxString& b, double& result) const;
    bool ChainForward(CFxString& a, const CFxString& b, double& result) const;
    bool ChainBackward(const CFxString& a, CFxString b, double& result) const;

    std::vector<Record> m_records;
};
