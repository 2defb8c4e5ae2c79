/*
 * Evaluates a typed formula in one pass over its text, without a syntax tree. Parse first has
 * Prepare rewrite roots, angles and unclosed parentheses into plain syntax, then runs a state
 * machine: Shift pushes the current token and reads the next, Reduce replaces finished operands on
 * the stack by their result, and GotoState picks the state that follows. NextToken and Reduce
 * share CurrToken, which works because a state that accepts an operand shifts it at once, before a
 * reduction can overwrite its value. Syntax errors go to TokenError and stop the loop, arithmetic
 * errors set MathError, and either makes the result 0.
 */
#include "core/expr/MathParser.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;
constexpr long double TinyValue = 1e-18L;
constexpr long double HugeValue = 1e18L;
constexpr long double MaxTrigArgument = 9e18L;
constexpr long double MaxRoundArgument = 1e9L;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A blank, or the degree sign of the calculator's degree key, ends the degrees.
bool IsDegreeMark(QChar c)
{
    return c == u' ' || c == QChar(0x00B0);
}

bool IsAnglePart(QChar c)
{
    return isDigit(c) || IsDegreeMark(c) || c == u'\'' || c == u'"';
}

} // namespace

void TMathParser::SetParseString(const QString& expression)
{
    FInput = expression;
    FInput.replace(u',', u'.');
}

QChar TMathParser::At(int position) const
{
    // Positions count from 1. Outside the text the null character comes back, which is no digit,
    // letter or sign, so the scanning loops in NextToken stop at the end without a bounds test of
    // their own.
    return position >= 1 && position <= FInput.size() ? FInput.at(position - 1) : QChar();
}

// Collects characters until a mark says which part they were, then adds up the parts: "30 15'" is
// 30 + 15/60 = 30.25. Digits without a mark count for nothing, so "30 15" is 30.
long double TMathParser::SMStoDec(const QString& V)
{
    QString collected;
    QString degrees;
    QString minutes;
    QString seconds;
    bool hasDegrees = false;
    bool hasMinutes = false;
    bool hasSeconds = false;
    for (QChar c : V) {
        if (IsDegreeMark(c)) {
            // A blank with nothing before it only separates the parts ("30 15' 20""); digits
            // after the degrees that no minute or second mark follows are ignored ("2 3 ").
            if (!collected.isEmpty() && !hasDegrees) {
                degrees = collected;
                hasDegrees = true;
            }
            collected.clear();
        } else if (c == u'"') {
            seconds = collected;
            hasSeconds = true;
            collected.clear();
        } else if (c == u'\'') {
            minutes = collected;
            hasMinutes = true;
            collected.clear();
        } else {
            collected.append(c);
        }
    }
    // An absent part counts as 0, while a marked but empty one, as in "30 '", reaches StrToInt and
    // raises its error.
    auto part = [](bool marked, const QString& text) -> long double {
        return marked ? StrToInt(text) : 0;
    };
    return part(hasDegrees, degrees) + part(hasMinutes, minutes) / 60.0L + part(hasSeconds, seconds) / 3600.0L;
}

QString TMathParser::DecToSMS(long double V)
{
    // Beyond whole-number range minutes and seconds carry no digits; the value is shown as it is.
    if (!std::isfinite(V) || std::fabs(V) >= 1e18L)
        return Format(u"%g", {static_cast<double>(V)});
    // Truncating at each step leaves the rest for the next unit: 30.125 gives 30 and a rest of 7.5
    // minutes, then 7 and 30 seconds. The magnitude is below 1e18 here, so the casts to long long
    // can't overflow.
    const long double d = std::trunc(V);
    const long double restMinutes = (V - d) * 60;
    const long double m = std::trunc(restMinutes);
    const long double s = std::trunc((restMinutes - m) * 60);
    return Format(u"%d %d'%d\"", {static_cast<long long>(d), static_cast<long long>(m), static_cast<long long>(s)});
}

// The rewritten text replaces FInput, so Position later counts in that text and not in the one
// typed: what follows "8~3" moves four places to the right.
void TMathParser::Prepare()
{
    QString s = FInput;
    // x~n is the n-th root: x^(1/n)
    for (qsizetype i = s.indexOf(u'~'); i >= 0; i = s.indexOf(u'~')) {
        s[i] = u'^';
        // With "8~3" the ~ sits at index 1, the text becomes "8^(1/3", and i + 4 = 5 is the first
        // digit of n. The closing parenthesis goes in after the last digit, so n has to be plain
        // digits. Each pass removes one ~, so the loop ends.
        s.insert(i + 1, u"(1/"_s);
        qsizetype j = i + 4;
        while (j < s.size() && isDigit(s.at(j)))
            ++j;
        s.insert(j, u')');
    }
    // Degrees, minutes and seconds: digits followed by the degree sign, or by a blank that more of
    // the angle follows, are degrees, taken with the minutes, seconds and blanks after them
    // ("sin(30°)", "30 15' 20\"", "2 3"). Any other blank only separates tokens, so that
    // "2 + 3 " and "7 MOD 3" read as written instead of turning a number into degrees.
    qsizetype searchFrom = 0;
    auto nextMark = [&s](qsizetype from) {
        for (qsizetype i = from; i < s.size(); ++i)
            if (IsDegreeMark(s.at(i)))
                return i;
        return qsizetype(-1);
    };
    for (qsizetype sp = nextMark(0); sp >= 0; sp = nextMark(searchFrom)) {
        qsizetype from = sp;
        while (from > 0 && isDigit(s.at(from - 1)))
            --from;
        qsizetype next = sp + 1;
        while (next < s.size() && s.at(next) == u' ')
            ++next;
        const bool degrees = s.at(sp) != u' ' || (next < s.size() && IsAnglePart(s.at(next)));
        if (from == sp || !degrees) {
            searchFrom = sp + 1;
            continue;
        }
        qsizetype to = sp + 1;
        while (to < s.size() && IsAnglePart(s.at(to)))
            ++to;
        // The function st turns degrees into the selected angle unit, so "sin(30 15')" becomes
        // "sin(st(30.25))" and gives the same sine under each setting of FStupen.
        const long double value = SMStoDec(s.mid(from, to - from));
        const QString replacement = u"st("_s + FloatToStr(static_cast<double>(value)) + u')';
        s.replace(from, to - from, replacement);
        searchFrom = from + replacement.size();
    }
    // The thousands separator of the number format.
    s.remove(QChar(0x00A0));
    // Counts the parentheses still open: "sin(30" gets one ")" at its end, while a surplus ")" is
    // left for Parse to reject.
    int open = 0;
    for (QChar c : s) {
        if (c == u'(')
            ++open;
        else if (c == u')' && open > 0)
            --open;
    }
    s.append(QString(open, u')'));
    // Runs the comma replacement again, so a decimal comma written by FloatToStr would become a
    // point too.
    SetParseString(s);
}

// Reads one token and moves Position behind it, leaving a number's value or a function's name in
// CurrToken. TokenLen is the distance Parse goes back from there to show where a rejected token
// starts.
TokenTypes TMathParser::NextToken()
{
    while (At(Position) == u' ')
        ++Position;
    const int start = Position;
    TokenLen = 0;
    if (Position > FInput.size())
        return TokenTypes::EOL;
    const QChar c = At(Position);

    if (isDigit(c) || c == u'.') {
        QString number;
        while (isDigit(At(Position))) {
            number.append(At(Position));
            ++Position;
        }
        if (At(Position) == u'.') {
            number.append(u'.');
            ++Position;
            while (isDigit(At(Position))) {
                number.append(At(Position));
                ++Position;
            }
        }
        if (number == u".") {
            TokenLen = Position - start;
            return TokenTypes::Bad;
        }
        if (At(Position) == u'E' || At(Position) == u'e') {
            number.append(u'E');
            ++Position;
            if (At(Position) == u'+' || At(Position) == u'-') {
                number.append(At(Position));
                ++Position;
            }
            for (int n = 0; n < MaxExpLen && isDigit(At(Position)); ++n) {
                number.append(At(Position));
                ++Position;
            }
        }
        const bool leadingZero = number.startsWith(u'.');
        if (leadingZero)
            number.prepend(u'0');
        TokenLen = Position - start;
        const QByteArray bytes = number.toLatin1();
        // Independent of the process locale.
        long double value = 0;
        const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
        const auto consumed = ec == std::errc() ? static_cast<int>(end - bytes.constData()) : 0;
        if (ec != std::errc() || consumed != bytes.size()) {
            // A set TokenError ends the loop in Parse without its error lambda, which would move
            // Position again.
            MathError = true;
            TokenError = ErrInvalidNum;
            // Points at the character where the conversion stopped, less the 0 put before a
            // leading point: for ".5E" at start 1, consumed is 3 ("0.5"), so Position is 1 + 3 - 1
            // = 3, the E. A value out of range leaves Position at the start.
            Position = start + std::max(0, consumed - (leadingZero ? 1 : 0));
            return TokenTypes::Bad;
        }
        CurrToken.Value = value;
        return TokenTypes::Num;
    }

    if (isAsciiLetter(c)) {
        QString name;
        while (isAsciiLetter(At(Position)) || isDigit(At(Position)) || At(Position) == u'_') {
            name.append(At(Position));
            ++Position;
        }
        TokenLen = Position - start;
        // Function names and MOD are matched without case and before the variables, so the handler
        // is never asked for a variable of such a name. It gets other names as typed.
        const QString upper = name.toUpper();
        static const QString functions[] = {u"ABS"_s, u"TAN"_s, u"ST"_s, u"RD"_s, u"GR"_s, u"ATAN"_s,
                                            u"COS"_s, u"ACOS"_s, u"EXP"_s, u"LN"_s, u"LOG"_s, u"ROUND"_s,
                                            u"SIN"_s, u"ASIN"_s, u"SQRT"_s, u"SQR"_s, u"TRUNC"_s};
        for (const QString& f : functions)
            if (upper == f) {
                CurrToken.FuncName = f;
                return TokenTypes::Func;
            }
        if (upper == u"MOD")
            return TokenTypes::Modu;
        long double value = 0;
        if (FOnGetVar && FOnGetVar(name, value)) {
            CurrToken.Value = value;
            return TokenTypes::Num;
        }
        // The error points just after an unknown name.
        TokenLen = 0;
        return TokenTypes::Bad;
    }

    ++Position;
    TokenLen = 1;
    switch (c.unicode()) {
    case u'!': return TokenTypes::ERR;
    case u'(': return TokenTypes::OParen;
    case u')': return TokenTypes::CParen;
    case u'*': return TokenTypes::Times;
    case u'+': return TokenTypes::Plus;
    case u'-': return TokenTypes::Minus;
    case u'/': return TokenTypes::Divide;
    case u'^': return TokenTypes::Expo;
    default: return TokenTypes::Bad;
    }
}

void TMathParser::Push(const TokenRec& token)
{
    // Slot 0 stays unused. Slots 1 to ParserStackSize hold tokens, the start token of Parse among
    // them, so 14 are left for the expression. Only Shift can hit the limit, since Reduce pops
    // before GotoState pushes.
    if (StackTop == ParserStackSize) {
        TokenError = ErrParserStack;
        return;
    }
    Stack[++StackTop] = token;
}

TMathParser::TokenRec TMathParser::Pop()
{
    if (StackTop < 1)
        return {};
    return Stack[StackTop--];
}

void TMathParser::Shift(int state)
{
    CurrToken.State = state;
    Push(CurrToken);
    if (TokenError == 0)
        TokenType = NextToken();
}

long double TMathParser::ToRadians(long double angle) const
{
    switch (FStupen) {
    case stGrad: return angle * Pi / 200;
    case stNumeric: return angle * Pi / 180;
    default: return angle;
    }
}

long double TMathParser::FromRadians(long double angle) const
{
    switch (FStupen) {
    case stGrad: return angle * 200 / Pi;
    case stNumeric: return angle * 180 / Pi;
    default: return angle;
    }
}

// Angles are converted between the unit in FStupen and radians here, so values on the stack stay
// in the user's unit. An argument outside a function's domain sets MathError and yields 0, but
// parsing goes on, so a later syntax error is still reported.
long double TMathParser::ApplyFunction(const QString& name, long double x)
{
    auto fail = [this] {
        MathError = true;
        return 0.0L;
    };
    if (name == u"ABS")
        return std::fabs(x);
    if (name == u"SIN" || name == u"COS") {
        const long double r = ToRadians(x);
        if (std::fabs(r) > MaxTrigArgument)
            return fail();
        return name == u"SIN" ? std::sin(r) : std::cos(r);
    }
    if (name == u"TAN") {
        const long double r = ToRadians(x);
        const long double c = std::cos(r);
        return c == 0 ? fail() : std::sin(r) / c;
    }
    if (name == u"ASIN" || name == u"ACOS") {
        if (x < -1 || x > 1)
            return fail();
        return FromRadians(name == u"ASIN" ? std::asin(x) : std::acos(x));
    }
    if (name == u"ATAN")
        return FromRadians(std::atan(x));
    if (name == u"EXP")
        return std::fabs(x) > ExpLimit ? fail() : std::exp(x);
    if (name == u"LN" || name == u"LOG") {
        if (x <= 0)
            return fail();
        return name == u"LN" ? std::log(x) : std::log10(x);
    }
    if (name == u"SQRT")
        return x < 0 ? fail() : std::sqrt(x);
    if (name == u"SQR")
        return std::fabs(x) > SqrLimit ? fail() : x * x;
    if (name == u"ROUND" || name == u"TRUNC") {
        if (std::fabs(x) > MaxRoundArgument)
            return fail();
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        return name == u"ROUND" ? std::nearbyint(x) : std::trunc(x);
    }
    if (name == u"ST")
        return FromRadians(x * Pi / 180);
    if (name == u"GR")
        return FromRadians(x * Pi / 200);
    if (name == u"RD")
        return FromRadians(x);
    return fail();
}

// Runs when the reduced tokens are off the stack, so the top state tells what the new value is an
// operand of. After + (12) a finished factor goes to 21, where * may still extend it; after * (14)
// a factor goes to 23, which multiplies at once.
void TMathParser::GotoState(int production)
{
    const int below = Stack[StackTop].State;
    int state = 0;
    switch (production) {
    case 1:
    case 2:
    case 3:
        state = below == 9 ? 19 : below == 20 ? 28 : 1;
        break;
    case 4:
    case 5:
    case 6:
        state = below == 12 ? 21 : below == 13 ? 22 : 2;
        break;
    case 7:
    case 8:
    case 100:
        state = below == 14 ? 23 : below == 15 ? 24 : below == 16 ? 25 : below == 40 ? 80 : 3;
        break;
    case 9:
    case 10:
        state = 4;
        break;
    case 12:
        state = below == 5 ? 17 : 6;
        break;
    default:
        state = 8;
        break;
    }
    CurrToken.State = state;
    Push(CurrToken);
}

void TMathParser::Reduce(int reduction)
{
    switch (reduction) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 100: {
        // The right operand lies on top, then the operator, then the left operand.
        const TokenRec right = Pop();
        Pop();
        const TokenRec left = Pop();
        const long double a = left.Value;
        const long double b = right.Value;
        switch (reduction) {
        case 1: CurrToken.Value = a + b; break;
        case 2: CurrToken.Value = a - b; break;
        case 4: CurrToken.Value = a * b; break;
        case 5:
            if (b == 0)
                MathError = true;
            else
                CurrToken.Value = a / b;
            break;
        case 7: {
            // A power is worked out as exp(b * ln a), so 2^10 is exp(10 * 0.693) = 1024, and a
            // base of zero or below sets MathError whatever the exponent. The product is limited
            // first to keep exp from overflowing.
            if (a <= 0) {
                MathError = true;
                break;
            }
            const long double e = b * std::log(a);
            if (e < -ExpLimit || e > ExpLimit)
                MathError = true;
            else
                CurrToken.Value = std::exp(e);
            break;
        }
        default: {
            // MOD works on whole numbers, both sides rounded first: 7.6 MOD 3 is 8 mod 3 = 2. The
            // zero test follows the rounding, since a divisor of 0.4 also becomes 0. The sign is
            // that of the dividend, so -7 MOD 3 is -1.
            const long double d = std::nearbyint(b);
            if (d == 0)
                MathError = true;
            else
                CurrToken.Value = std::fmod(std::nearbyint(a), d);
            break;
        }
        }
        break;
    }
    case 9:
        CurrToken.Value = -Pop().Value;
        Pop();
        break;
    case 14:
        Pop();
        CurrToken = Pop();
        Pop();
        break;
    case 16: {
        Pop();
        CurrToken = Pop();
        Pop();
        const TokenRec func = Pop();
        CurrToken.Value = ApplyFunction(func.FuncName, CurrToken.Value);
        break;
    }
    default: // 3, 6, 8, 10, 12, 15: the value passes on
        CurrToken = Pop();
        break;
    }
    // The negated comparison below also catches NaN, for which each ordered comparison is false.
    if (std::fabs(CurrToken.Value) < TinyValue)
        CurrToken.Value = 0;
    else if (!(std::fabs(CurrToken.Value) <= HugeValue))
        MathError = true;
    GotoState(reduction);
}

void TMathParser::Parse()
{
    Prepare();
    Position = 1;
    StackTop = 0;
    TokenError = 0;
    MathError = false;
    ParseError = false;
    ParseValue = 0;
    CurrToken = {};
    // The start token has state 0 and gives GotoState a state to look at when nothing else is left
    // below a value.
    Push(CurrToken);
    TokenType = NextToken();
    bool accepted = false;
    // NextToken has already moved past the rejected token, so going back by TokenLen points at its
    // first character. At the end of the text and after an unknown name TokenLen is 0 and Position
    // stays.
    auto error = [this](int code) {
        TokenError = code;
        Position -= TokenLen;
    };
    while (!accepted && TokenError == 0) {
        // The top state decides, together with the next token where that matters. In "2+3*5" the 3
        // reaches state 21 and sees *, so * is shifted and 3*5 = 15 is reduced first; back in 21
        // the end of the text triggers reduction 1, giving 17.
        switch (Stack[StackTop].State) {
        case 0:
        case 9:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 20:
        case 40:
            if (TokenType == TokenTypes::Num)
                Shift(10);
            else if (TokenType == TokenTypes::Func)
                Shift(11);
            else if (TokenType == TokenTypes::Minus)
                Shift(5);
            else if (TokenType == TokenTypes::OParen)
                Shift(9);
            else if (TokenType == TokenTypes::ERR) {
                // A ! where an operand belongs ends the parse with MathError alone, so the error
                // handler isn't called.
                MathError = true;
                accepted = true;
            } else
                error(ErrExpression);
            break;
        case 1:
            if (TokenType == TokenTypes::EOL)
                accepted = true;
            else if (TokenType == TokenTypes::Plus)
                Shift(12);
            else if (TokenType == TokenTypes::Minus)
                Shift(13);
            else
                error(ErrOperator);
            break;
        case 2:
            if (TokenType == TokenTypes::Times)
                Shift(14);
            else if (TokenType == TokenTypes::Divide)
                Shift(15);
            else
                Reduce(3);
            break;
        case 3:
            if (TokenType == TokenTypes::Modu)
                Shift(40);
            else
                Reduce(6);
            break;
        case 4:
            // A second ^ is shifted before the first is worked out, so powers group from the
            // right: 2^3^2 is 2^9 = 512.
            if (TokenType == TokenTypes::Expo)
                Shift(16);
            else
                Reduce(8);
            break;
        case 5:
            // After a unary minus another minus is refused, so "--2" ends in ErrExpression.
            if (TokenType == TokenTypes::Num)
                Shift(10);
            else if (TokenType == TokenTypes::Func)
                Shift(11);
            else if (TokenType == TokenTypes::OParen)
                Shift(9);
            else
                error(ErrExpression);
            break;
        case 6: Reduce(10); break;
        case 8: Reduce(12); break;
        case 10: Reduce(15); break;
        case 17: Reduce(9); break;
        case 11:
            if (TokenType == TokenTypes::OParen)
                Shift(20);
            else
                error(ErrOpenParen);
            break;
        case 19:
        case 28:
            if (TokenType == TokenTypes::Plus)
                Shift(12);
            else if (TokenType == TokenTypes::Minus)
                Shift(13);
            else if (TokenType == TokenTypes::CParen)
                Shift(Stack[StackTop].State == 19 ? 27 : 29);
            else
                error(ErrOpCloseParen);
            break;
        case 21:
        case 22:
            if (TokenType == TokenTypes::Times)
                Shift(14);
            else if (TokenType == TokenTypes::Divide)
                Shift(15);
            else
                Reduce(Stack[StackTop].State == 21 ? 1 : 2);
            break;
        case 23: Reduce(4); break;
        case 24: Reduce(5); break;
        case 25: Reduce(7); break;
        case 27: Reduce(14); break;
        case 29: Reduce(16); break;
        case 80: Reduce(100); break;
        default: error(ErrExpression); break;
        }
    }
    if (TokenError != 0 && FOnParseError)
        FOnParseError(TokenError);
    if (TokenError != 0 || MathError) {
        ParseError = true;
        ParseValue = 0;
        return;
    }
    ParseValue = Stack[StackTop].Value;
}

} // namespace kx
