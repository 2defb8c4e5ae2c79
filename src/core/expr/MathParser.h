#pragma once

#include <QString>

#include <functional>

namespace kx {

// Angle unit of the expression parser: radians, grads, degrees.
enum tStupen { stRadian, stGrad, stNumeric };

enum class TokenTypes { Plus, Minus, Times, Divide, Expo, OParen, CParen, Num, Func, EOL, Bad, ERR, Modu };

// Parse error codes (0 = none).
enum : int {
    ErrParserStack = 1,  // the stack is full
    ErrBadRange = 2,     // declared, never raised
    ErrExpression = 3,   // an operand was expected
    ErrOperator = 4,     // an operator was expected
    ErrOpenParen = 5,    // "(" expected after a function name
    ErrOpCloseParen = 6, // an operator or ")" was expected
    ErrInvalidNum = 7,   // malformed number
    TotalErrors = 7
};

// Evaluates one arithmetic expression typed by the user: numbers with a decimal comma or point,
// + - * / ^ (power), ~ (root), MOD, parentheses, unary minus, functions, degrees-minutes-seconds
// ("30 15'0\"", "30°15'20\"", "sin(30°)" in any unit) and variables supplied by the caller. A table-driven shift-reduce parser that
// evaluates while it reduces.
class TMathParser
{
public:
    using GetVarHandler = std::function<bool(const QString& VarName, long double& Value)>;
    using ParseErrorHandler = std::function<void(int ParseError)>;

    static constexpr int ParserStackSize = 15;
    static constexpr int MaxFuncNameLen = 5;
    static constexpr long double ExpLimit = 11356;
    static constexpr long double SqrLimit = 1e2466L;
    static constexpr int MaxExpLen = 4;

    TMathParser() = default;

    tStupen Stupen() const noexcept { return FStupen; }
    void SetStupen(tStupen unit) noexcept { FStupen = unit; }
    const QString& ParseString() const noexcept { return FInput; }
    // Commas become points.
    void SetParseString(const QString& expression);
    void SetOnGetVar(GetVarHandler handler) { FOnGetVar = std::move(handler); }
    void SetOnParseError(ParseErrorHandler handler) { FOnParseError = std::move(handler); }

    // Evaluates the expression; afterwards ParseError tells whether it failed, ParseValue holds
    // the value (0 on failure) and Position points at the error. A degrees-minutes-seconds part
    // with an empty marked part raises EConvertError.
    void Parse();

    bool ParseError = false;
    long double ParseValue = 0;
    int Position = 1;    // 1-based
    int TokenError = 0;  // the error code
    bool MathError = false;

    // Degrees, minutes and seconds ("30 15'0\"": a space or the degree sign ends the degrees, an
    // apostrophe the minutes, a double quote the seconds) to decimal degrees.
    static long double SMStoDec(const QString& V);
    // Decimal degrees to "%d %d'%d\"" (each part truncated).
    static QString DecToSMS(long double V);

private:
    struct TokenRec
    {
        int State = 0;
        long double Value = 0;
        QString FuncName;
    };

    void Prepare();
    TokenTypes NextToken();
    void Push(const TokenRec& token);
    TokenRec Pop();
    void Shift(int state);
    void Reduce(int reduction);
    void GotoState(int production);
    long double ApplyFunction(const QString& name, long double x);
    long double ToRadians(long double angle) const;
    long double FromRadians(long double angle) const;
    QChar At(int position) const;

    tStupen FStupen = stRadian;
    QString FInput;
    GetVarHandler FOnGetVar;
    ParseErrorHandler FOnParseError;

    TokenRec CurrToken;
    TokenRec Stack[ParserStackSize + 1];
    int StackTop = 0;
    int TokenLen = 0;
    TokenTypes TokenType = TokenTypes::EOL;
};

} // namespace kx
