#pragma once
// The DIESEL string-expression language: text in which "$(" starts a function call, each call
// replaced by its result. Errors never raise; they leave a marker in the output and stop the
// evaluation there. One evaluator serves one evaluation and reads the variables of one drawing
// (none: GETVAR gives an empty text).

#include <string>
#include <vector>

class CFxDatabase;

class FxDieselEvaluator {
public:
    // Characters one evaluation may write; text beyond that is replaced by the overflow marker.
    static constexpr std::size_t kMaxOutput = 236;
    // Characters a single function result may hold.
    static constexpr std::size_t kResultBuffer = 256;
    static constexpr std::size_t kMaxArguments = 9;
    // EVALs active at once, counted over the whole process.
    static constexpr int kMaxEvalDepth = 32;

    explicit FxDieselEvaluator(CFxDatabase* database) : m_database(database) {}

    // The output of the whole text: up to and including the first error marker.
    std::u16string Evaluate(const std::u16string& text);

    // The EVALs active now.
    static int EvalDepth();

    enum class Call { Ok, Rejected, TooLong };
    using Arguments = std::vector<std::u16string>;
    using Function = Call (FxDieselEvaluator::*)(const Arguments& arguments, std::u16string& result);

private:
    friend struct FxDieselFunctionTable;

    // Appends the output of text to output; false when the evaluation failed (the output then
    // ends with the marker).
    bool EvaluateInto(const std::u16string& text, std::u16string& output);
    bool EvaluateCall(const std::u16string& text, std::size_t& position, std::u16string& output);

    // Argument conversions: the argument is evaluated first; false when that fails or the text
    // holds no number.
    bool Text(const std::u16string& argument, std::u16string& value);
    bool Integer(const std::u16string& argument, int& value);
    bool Real(const std::u16string& argument, double& value);

    Call Sum(const Arguments& a, std::u16string& r);
    Call Difference(const Arguments& a, std::u16string& r);
    Call Product(const Arguments& a, std::u16string& r);
    Call Quotient(const Arguments& a, std::u16string& r);
    Call Equal(const Arguments& a, std::u16string& r);
    Call Less(const Arguments& a, std::u16string& r);
    Call Greater(const Arguments& a, std::u16string& r);
    Call NotEqual(const Arguments& a, std::u16string& r);
    Call LessOrEqual(const Arguments& a, std::u16string& r);
    Call GreaterOrEqual(const Arguments& a, std::u16string& r);
    Call And(const Arguments& a, std::u16string& r);
    Call Eq(const Arguments& a, std::u16string& r);
    Call Eval(const Arguments& a, std::u16string& r);
    Call Fix(const Arguments& a, std::u16string& r);
    Call If(const Arguments& a, std::u16string& r);
    Call Index(const Arguments& a, std::u16string& r);
    Call Nth(const Arguments& a, std::u16string& r);
    Call Or(const Arguments& a, std::u16string& r);
    Call StrFill(const Arguments& a, std::u16string& r);
    Call StrLen(const Arguments& a, std::u16string& r);
    Call SubStr(const Arguments& a, std::u16string& r);
    Call Upper(const Arguments& a, std::u16string& r);
    Call Xor(const Arguments& a, std::u16string& r);
    Call EdTime(const Arguments& a, std::u16string& r);
    Call GetEnv(const Arguments& a, std::u16string& r);
    Call Time(const Arguments& a, std::u16string& r);
    Call GetVar(const Arguments& a, std::u16string& r);

    // The shared bodies of the arithmetic, comparison and bitwise rows.
    Call FoldReals(const Arguments& a, std::u16string& r, double empty, double (*step)(double, double));
    Call CompareReals(const Arguments& a, std::u16string& r, bool (*test)(double, double));
    Call FoldIntegers(const Arguments& a, std::u16string& r, int empty, int (*step)(int, int));

    CFxDatabase* m_database;
};
