/*
 * Computes the value of a Pascal-style expression over named values and can reduce that value to
 * true or false. Evaluate works in a fixed order: Lexer splits the whole text into tokens, Parser
 * turns them into a flat vector of nodes that refer to one another by index, and Evaluator walks
 * those nodes recursively from the root. Parser and Evaluator both read the names held in fValues,
 * so a name has to be given through Define before an expression that uses it is evaluated. Syntax
 * errors, unknown names and unknown functions stop the work before any node is evaluated, while
 * type mismatches and division by zero come up during the walk.
 */
#include "report/ConditionEvaluator.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// Keys are stored in lower case and the lookups lower their argument too, so names differ only by
// more than case. Defining a name again replaces its value.
void ConditionEvaluator::Define(const QString& name, const ConditionValue& value)
{
    fValues[name.toLower()] = value;
}

bool ConditionEvaluator::IsDefined(const QString& name) const
{
    return fValues.contains(name.toLower());
}

// Gives nullopt for an unknown name, so a caller can tell a missing name from one whose value is
// empty or zero.
std::optional<ConditionValue> ConditionEvaluator::Value(const QString& name) const
{
    auto it = fValues.constFind(name.toLower());
    if (it == fValues.cend())
        return std::nullopt;
    return *it;
}

namespace {

// Being noreturn, it may end a function or a switch branch that has to give a value, which the
// code below relies on in many places.
[[noreturn]] void fail(const QString& message)
{
    KX_THROW(Exception, message);
}

QString typeName(ConditionValue::Type t)
{
    switch (t) {
    case ConditionValue::Integer: return u"Integer"_s;
    case ConditionValue::Boolean: return u"Boolean"_s;
    case ConditionValue::Extended: return u"Extended"_s;
    case ConditionValue::String: return u"String"_s;
    }
    return QString();
}

// The message names the types of both values. Where just one operand exists, callers pass a dummy
// of the type they wanted as the second argument.
[[noreturn]] void mismatch(const ConditionValue& a, const ConditionValue& b)
{
    fail(Format(u"Nekompatibilní typy: %s a %s", {typeName(a.type()), typeName(b.type())}));
}

[[noreturn]] void overflow()
{
    fail(u"Přetečení v aritmetické operaci"_s);
}

// MaxDepth bounds the recursion of the parser. It does not bound the depth of the tree: 1+1+1+...
// is parsed in a loop but leans to the left, one level for each operator. MaxNodes limits that
// case: a chain of 1000 ones takes 1000 literals and 999 operators, 1999 nodes, and one more term
// is refused.
constexpr int MaxDepth = 200;
constexpr std::size_t MaxNodes = 2000;

// ---------------------------------------------------------------------------------------------
// Tokens

enum class Tok { End, Number, String, Name, Symbol };

// A fresh token is of kind End, which is what the lexer returns untouched, apart from the
// position, once the text is used up.
struct Token
{
    Tok kind = Tok::End;
    QString text;          // symbol or name as written; a string's value
    ConditionValue number; // Integer or Extended
    int pos = 0;           // 1-based
};

class Lexer
{
public:
    explicit Lexer(const QString& s) : fS(s) {}

    // The list ends with exactly one End token, also for an empty text. The parser steps forward
    // only over tokens it has matched as something else, so its current token stays within the
    // list.
    std::vector<Token> all()
    {
        std::vector<Token> out;
        for (;;) {
            Token t = next();
            out.push_back(t);
            if (t.kind == Tok::End)
                return out;
        }
    }

private:
    // Past the end of the text this gives a null character, which is no digit, quote or symbol.
    // Lookahead such as at(fI + 1) therefore needs no length check of its own.
    QChar at(qsizetype i) const { return i < fS.size() ? fS.at(i) : QChar(); }

    void skipBlank()
    {
        // Blanks and comments may follow one another in any order, so the loop goes on until
        // neither is found.
        for (;;) {
            while (fI < fS.size() && fS.at(fI).isSpace())
                ++fI;
            const qsizetype start = fI;
            if (at(fI) == u'{') {
                const qsizetype end = fS.indexOf(u'}', fI);
                if (end < 0)
                    fail(Format(u"Neukončená poznámka na pozici %d", {int(start + 1)}));
                fI = end + 1;
            } else if (at(fI) == u'(' && at(fI + 1) == u'*') {
                // The search starts behind the opening pair, so the star of "(*" cannot also serve
                // as the start of "*)": the text "(*)" is an unclosed comment.
                const qsizetype end = fS.indexOf(u"*)"_s, fI + 2);
                if (end < 0)
                    fail(Format(u"Neukončená poznámka na pozici %d", {int(start + 1)}));
                fI = end + 2;
            } else if (at(fI) == u'/' && at(fI + 1) == u'/') {
                while (fI < fS.size() && fS.at(fI) != u'\n' && fS.at(fI) != u'\r')
                    ++fI;
            } else {
                return;
            }
        }
    }

    Token next()
    {
        skipBlank();
        Token t;
        t.pos = int(fI + 1);
        if (fI >= fS.size())
            return t;
        const QChar c = fS.at(fI);
        // A dollar sign starts a number only when a hexadecimal digit follows. Otherwise it falls
        // through to the symbols and is refused there as an unexpected character.
        if (c.isDigit() || (c == u'$' && isHex(at(fI + 1)))) {
            number(t);
        } else if (c == u'\'' || c == u'#') {
            string(t);
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = fI;
            while (fI < fS.size() && (fS.at(fI).isLetterOrNumber() || fS.at(fI) == u'_'))
                ++fI;
            t.kind = Tok::Name;
            t.text = fS.mid(start, fI - start);
        } else {
            // The pairs have to be tried before the single characters, else "<=" would come out as
            // "<" and "=" and the parser would miss the operator.
            static const QString two[] = {u"<>"_s, u"<="_s, u">="_s, u".."_s};
            for (const QString& s : two)
                if (QStringView(fS).mid(fI, 2) == s) {
                    t.kind = Tok::Symbol;
                    t.text = s;
                    fI += 2;
                    return t;
                }
            if (QStringView(u"()[],;+-*/=<>").contains(c)) {
                t.kind = Tok::Symbol;
                t.text = QString(c);
                ++fI;
            } else {
                fail(Format(u"Neočekávaný znak '%s' na pozici %d", {QString(c), t.pos}));
            }
        }
        return t;
    }

    static bool isHex(QChar c)
    {
        return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
    }

    void number(Token& t)
    {
        t.kind = Tok::Number;
        const qsizetype start = fI;
        if (fS.at(fI) == u'$') {
            ++fI;
            std::uint64_t v = 0;
            while (isHex(at(fI))) {
                // Multiplying by 16 pushes the top four bits out, so a value that already uses
                // them is refused first. The largest literal accepted is $7FFFFFFFFFFFFFFF,
                // because the check after the loop also rejects what does not fit a signed 64-bit
                // value.
                if (v >> 60)
                    overflow();
                v = v * 16 + std::uint64_t(QStringView(fS).mid(fI, 1).toInt(nullptr, 16));
                ++fI;
            }
            if (v > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                overflow();
            t.number = ConditionValue::integer(std::int64_t(v));
            return;
        }
        bool real = false;
        while (at(fI).isDigit())
            ++fI;
        // The dot belongs to the number only when a digit follows it. In the range 1..5 the number
        // ends at 1, and ".." and 5 become tokens of their own.
        if (at(fI) == u'.' && at(fI + 1).isDigit()) {
            real = true;
            ++fI;
            while (at(fI).isDigit())
                ++fI;
        }
        // An exponent counts only when it has at least one digit, directly or behind a sign. For
        // "2e" the number is 2 and the letter is left over as a name.
        if (at(fI).toLower() == u'e' && (at(fI + 1).isDigit() || ((at(fI + 1) == u'+' || at(fI + 1) == u'-') && at(fI + 2).isDigit()))) {
            real = true;
            // Skips the letter and the character after it, which is either the sign or the first
            // digit of the exponent. Further digits are taken by the loop.
            fI += 2;
            while (at(fI).isDigit())
                ++fI;
        }
        const QString text = fS.mid(start, fI - start);
        bool ok = false;
        if (!real) {
            const qint64 v = text.toLongLong(&ok);
            if (!ok)
                overflow();
            t.number = ConditionValue::integer(v);
        } else {
            const double v = text.toDouble(&ok);
            if (!ok || !std::isfinite(v))
                overflow();
            t.number = ConditionValue::extended(v);
        }
    }

    // 'text' with '' for a quote, #nn and #$hh characters, written one after another.
    void string(Token& t)
    {
        t.kind = Tok::String;
        // Quoted parts and character codes join into one token as long as they touch: 'a'#13#10'b'
        // is a text of four characters. A blank between the parts ends the token, and the parser
        // then meets a second text where it expects an operator.
        for (;;) {
            if (at(fI) == u'\'') {
                const qsizetype start = fI;
                ++fI;
                for (;;) {
                    if (fI >= fS.size())
                        fail(Format(u"Neukončený řetězec na pozici %d", {int(start + 1)}));
                    if (fS.at(fI) == u'\'') {
                        // Two quotes inside the text stand for one, so 'it''s' gives it's. A
                        // single quote closes the quoted part.
                        if (at(fI + 1) == u'\'') {
                            t.text += u'\'';
                            fI += 2;
                            continue;
                        }
                        ++fI;
                        break;
                    }
                    t.text += fS.at(fI++);
                }
            } else if (at(fI) == u'#') {
                const qsizetype start = fI++;
                std::uint32_t code = 0;
                int digits = 0;
                const bool hex = at(fI) == u'$';
                if (hex)
                    ++fI;
                while (hex ? isHex(at(fI)) : at(fI).isDigit()) {
                    // Base 16 serves for decimal digits as well, since 0 to 9 have the same value
                    // in both. #65 and #$41 both give the letter A: 6 * 10 + 5 and 4 * 16 + 1 are
                    // 65.
                    code = code * (hex ? 16 : 10) + std::uint32_t(QStringView(fS).mid(fI, 1).toInt(nullptr, 16));
                    // Tested after each digit, so the code is at most 0xFFFF before the next
                    // multiplication and cannot wrap around in 32 bits.
                    if (code > 0xFFFF)
                        fail(Format(u"Chybný znak na pozici %d", {int(start + 1)}));
                    ++fI;
                    ++digits;
                }
                if (digits == 0)
                    fail(Format(u"Chybný znak na pozici %d", {int(start + 1)}));
                t.text += QChar(char16_t(code));
            } else {
                return;
            }
        }
    }

    // Refers to the caller's text without copying it, so a Lexer must not outlive that text.
    // Parser uses it as a temporary inside its constructor, and the tokens own their strings.
    const QString& fS;
    qsizetype fI = 0;
};

// ---------------------------------------------------------------------------------------------
// Syntax tree

enum class Op { Lit, Name, Call, Not, Neg, Plus, Set, Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr,
                Eq, Ne, Lt, Gt, Le, Ge, In };

// Operands are indexes into Parser::nodes, with -1 for none. Indexes stay valid when the vector
// grows, which pointers or references to nodes would not. An operand is added before its operator,
// so its index is the lower one.
struct Node
{
    Op op = Op::Lit;
    ConditionValue value; // literal
    QString name;         // name or function
    int a = -1, b = -1;
    std::vector<int> args; // call arguments; set elements as pairs (low, high or -1)
};

// The parser checks the name and the number of arguments against this table, while Evaluator::call
// does the work by name. A new function needs an entry in both. Names have to be in lower case
// here, because the parser lowers the written name before comparing.
struct Function
{
    const char16_t* name;
    int minArgs, maxArgs;
};

constexpr Function Functions[] = {
    {u"length", 1, 1},    {u"pos", 2, 2},       {u"copy", 3, 3},     {u"uppercase", 1, 1},
    {u"lowercase", 1, 1}, {u"ansiuppercase", 1, 1}, {u"ansilowercase", 1, 1}, {u"trim", 1, 1},
    {u"inttostr", 1, 1},  {u"floattostr", 1, 1}, {u"strtoint", 1, 1}, {u"strtointdef", 2, 2},
    {u"strtofloat", 1, 1}, {u"abs", 1, 1},      {u"round", 1, 1},    {u"trunc", 1, 1},
    {u"min", 2, 2},       {u"max", 2, 2},       {u"odd", 1, 1},      {u"sametext", 2, 2},
};

class Parser
{
public:
    Parser(const QString& text, const ConditionEvaluator& names) : fTokens(Lexer(text).all()), fNames(names) {}

    // One semicolon is allowed at the end. Whatever else follows the expression is an error, so "1
    // 2" is refused instead of giving 1.
    int parse()
    {
        const int root = expression();
        if (peekSymbol(u";"_s))
            ++fAt;
        if (cur().kind != Tok::End)
            fail(Format(u"Neočekávaný text za koncem výrazu na pozici %d", {cur().pos}));
        return root;
    }

    // Filled by parse() and read by Evaluator, which holds a reference to it.
    std::vector<Node> nodes;

private:
    const Token& cur() const { return fTokens[fAt]; }
    bool peekSymbol(const QString& s) const { return cur().kind == Tok::Symbol && cur().text == s; }
    bool peekWord(const QString& w) const
    {
        return cur().kind == Tok::Name && cur().text.compare(w, Qt::CaseInsensitive) == 0;
    }
    void expect(const QString& s)
    {
        if (!peekSymbol(s))
            fail(Format(u"Očekáváno '%s' na pozici %d", {s, cur().pos}));
        ++fAt;
    }
    // Takes over the node and gives its index. All nodes pass through here, so the limit holds for
    // the whole expression.
    int add(Node n)
    {
        // Evaluation recurses along the tree: long chains of operators count too.
        if (nodes.size() >= MaxNodes)
            fail(u"Výraz je příliš složitý"_s);
        nodes.push_back(std::move(n));
        return int(nodes.size()) - 1;
    }
    int binary(Op op, int a, int b)
    {
        Node n;
        n.op = op;
        n.a = a;
        n.b = b;
        return add(std::move(n));
    }

    // Counts one level for its own lifetime, so each way out of a function gives the level back.
    // Parentheses use two levels, one in factor() and one in expression(): 99 nested pairs around
    // a number reach 200 and one more pair is refused.
    struct Deeper
    {
        explicit Deeper(int& d) : fD(d)
        {
            if (++fD > MaxDepth)
                fail(u"Výraz je příliš složitý"_s);
        }
        ~Deeper() { --fD; }
        int& fD;
    };

    // Comparisons bind weakest and go from left to right, with "and" at the level of
    // multiplication and "or" at that of addition. So x > 1 and y > 2 is read as (x > (1 and y)) >
    // 2, and each comparison needs its own parentheses: (x > 1) and (y > 2).
    int expression()
    {
        Deeper guard(fDepth);
        int left = simple();
        for (;;) {
            Op op;
            if (peekSymbol(u"="_s)) op = Op::Eq;
            else if (peekSymbol(u"<>"_s)) op = Op::Ne;
            else if (peekSymbol(u"<"_s)) op = Op::Lt;
            else if (peekSymbol(u">"_s)) op = Op::Gt;
            else if (peekSymbol(u"<="_s)) op = Op::Le;
            else if (peekSymbol(u">="_s)) op = Op::Ge;
            else if (peekWord(u"in"_s)) op = Op::In;
            else return left;
            ++fAt;
            left = binary(op, left, op == Op::In ? setOrSimple() : simple());
        }
    }

    // The right side of "in". A set becomes one node with two entries for each element: [1, 3..5]
    // keeps the indexes of 1, -1, 3 and 5. An empty set is allowed. Anything but a bracket is
    // parsed as a plain operand, which the evaluator then refuses.
    int setOrSimple()
    {
        if (!peekSymbol(u"["_s))
            return simple();
        ++fAt;
        Node set;
        set.op = Op::Set;
        if (!peekSymbol(u"]"_s)) {
            for (;;) {
                const int low = expression();
                int high = -1;
                if (peekSymbol(u".."_s)) {
                    ++fAt;
                    high = expression();
                }
                set.args.push_back(low);
                set.args.push_back(high);
                if (!peekSymbol(u","_s))
                    break;
                ++fAt;
            }
        }
        expect(u"]"_s);
        return add(std::move(set));
    }

    int simple()
    {
        int left = term();
        for (;;) {
            Op op;
            if (peekSymbol(u"+"_s)) op = Op::Add;
            else if (peekSymbol(u"-"_s)) op = Op::Sub;
            else if (peekWord(u"or"_s)) op = Op::Or;
            else if (peekWord(u"xor"_s)) op = Op::Xor;
            else return left;
            ++fAt;
            left = binary(op, left, term());
        }
    }

    // Operators of one level group to the left because the result so far becomes the left operand:
    // 8 / 4 / 2 is (8 / 4) / 2 = 1.
    int term()
    {
        int left = factor();
        for (;;) {
            Op op;
            if (peekSymbol(u"*"_s)) op = Op::Mul;
            else if (peekSymbol(u"/"_s)) op = Op::Div;
            else if (peekWord(u"div"_s)) op = Op::IntDiv;
            else if (peekWord(u"mod"_s)) op = Op::Mod;
            else if (peekWord(u"and"_s)) op = Op::And;
            else if (peekWord(u"shl"_s)) op = Op::Shl;
            else if (peekWord(u"shr"_s)) op = Op::Shr;
            else return left;
            ++fAt;
            left = binary(op, left, factor());
        }
    }

    // Operator words cannot stand as operands, in any case of letters, so a value defined under
    // such a name cannot be reached from an expression.
    static bool isKeyword(const QString& w)
    {
        static const QStringList words = {u"and"_s, u"or"_s, u"xor"_s, u"not"_s, u"div"_s, u"mod"_s,
                                          u"in"_s, u"shl"_s, u"shr"_s};
        return words.contains(w, Qt::CaseInsensitive);
    }

    int factor()
    {
        Deeper guard(fDepth);
        // The reference stays good while fAt moves on, since the token list does not change after
        // construction.
        const Token& t = cur();
        Node n;
        // A sign or "not" takes just the next factor: not a = b means (not a) = b. The operator
        // has to be read before fAt moves, as both tests look at the current token.
        if (peekWord(u"not"_s) || peekSymbol(u"-"_s) || peekSymbol(u"+"_s)) {
            n.op = peekWord(u"not"_s) ? Op::Not : peekSymbol(u"-"_s) ? Op::Neg : Op::Plus;
            ++fAt;
            n.a = factor();
            return add(std::move(n));
        }
        if (t.kind == Tok::Number || t.kind == Tok::String) {
            n.value = t.kind == Tok::Number ? t.number : ConditionValue::string(t.text);
            ++fAt;
            return add(std::move(n));
        }
        // Parentheses leave no node of their own; the grouping is kept by the shape of the tree.
        if (peekSymbol(u"("_s)) {
            ++fAt;
            const int inner = expression();
            expect(u")"_s);
            return inner;
        }
        if (peekSymbol(u"["_s))
            fail(Format(u"Množinu lze použít jen za operátorem in (pozice %d)", {t.pos}));
        if (t.kind == Tok::Name && !isKeyword(t.text)) {
            const QString name = t.text;
            ++fAt;
            // Tested before the defined names, so a value defined as "true" or "false" has no
            // effect on an expression.
            if (name.compare(u"true"_s, Qt::CaseInsensitive) == 0 || name.compare(u"false"_s, Qt::CaseInsensitive) == 0) {
                n.value = ConditionValue::boolean(name.compare(u"true"_s, Qt::CaseInsensitive) == 0);
                return add(std::move(n));
            }
            // A name followed by a parenthesis is taken as a function even when a value of that
            // name is defined. Without the parenthesis the same word is looked up as a value.
            if (peekSymbol(u"("_s)) {
                ++fAt;
                n.op = Op::Call;
                n.name = name.toLower();
                if (!peekSymbol(u")"_s)) {
                    for (;;) {
                        n.args.push_back(expression());
                        if (!peekSymbol(u","_s))
                            break;
                        ++fAt;
                    }
                }
                expect(u")"_s);
                const Function* f = nullptr;
                for (const Function& candidate : Functions)
                    if (n.name == QStringView(candidate.name))
                        f = &candidate;
                if (!f)
                    fail(Format(u"Neznámá funkce '%s'", {name}));
                if (int(n.args.size()) < f->minArgs || int(n.args.size()) > f->maxArgs)
                    fail(Format(u"Chybný počet parametrů funkce '%s'", {name}));
                return add(std::move(n));
            }
            // Every name must have a value, also where evaluation would not reach it.
            if (!fNames.IsDefined(name))
                fail(Format(u"Neznámý identifikátor '%s'", {name}));
            n.op = Op::Name;
            n.name = name;
            return add(std::move(n));
        }
        if (t.kind == Tok::End)
            fail(Format(u"Očekáván výraz na pozici %d", {t.pos}));
        fail(Format(u"Očekáván výraz na pozici %d, nalezeno '%s'", {t.pos, t.text}));
    }

    std::vector<Token> fTokens;
    std::size_t fAt = 0;
    int fDepth = 0;
    const ConditionEvaluator& fNames;
};

// ---------------------------------------------------------------------------------------------
// Evaluation

bool isNumber(const ConditionValue& v)
{
    return v.type() == ConditionValue::Integer || v.type() == ConditionValue::Extended;
}

// Integers beyond 2^53 may lose their last digits here, which is why two Integers are compared and
// calculated without it.
double toDouble(const ConditionValue& v)
{
    return v.type() == ConditionValue::Integer ? double(v.asInteger()) : v.asExtended();
}

// Turns an infinite or undefined result into an overflow error, so that it cannot spread through
// the rest of the expression.
ConditionValue checkedReal(double v)
{
    if (!std::isfinite(v))
        overflow();
    return ConditionValue::extended(v);
}

// The second value is used only for the message when the first is no String. The result refers
// into v and is valid only as long as v is.
const QString& text(const ConditionValue& v, const ConditionValue& other)
{
    if (v.type() != ConditionValue::String)
        mismatch(v, other);
    return v.asString();
}

std::int64_t integer(const ConditionValue& v, const ConditionValue& other)
{
    if (v.type() != ConditionValue::Integer)
        mismatch(v, other);
    return v.asInteger();
}

// A text compared with a number reads as a number in the program's format.
ConditionValue asComparable(const ConditionValue& v, const ConditionValue& other)
{
    if (v.type() == ConditionValue::String && isNumber(other)) {
        double d = 0;
        if (!TryStrToFloat(v.asString(), d))
            mismatch(v, other);
        return ConditionValue::extended(d);
    }
    return v;
}

// Gives -1, 0 or 1. '10' > 9 compares as numbers and is true, while '10' > '9' compares two texts,
// case-sensitively, and is false. A text that is no number raises a mismatch against a number
// instead of counting as different. False sorts before true, and a Boolean compares only with a
// Boolean.
int compare(const ConditionValue& x, const ConditionValue& y)
{
    const ConditionValue a = asComparable(x, y);
    const ConditionValue b = asComparable(y, x);
    if (isNumber(a) && isNumber(b)) {
        // Both sides Integer are compared exactly; going through double could make large
        // neighbouring values equal.
        if (a.type() == ConditionValue::Integer && b.type() == ConditionValue::Integer)
            return a.asInteger() < b.asInteger() ? -1 : a.asInteger() > b.asInteger() ? 1 : 0;
        const double p = toDouble(a), q = toDouble(b);
        return p < q ? -1 : p > q ? 1 : 0;
    }
    if (a.type() == ConditionValue::String && b.type() == ConditionValue::String) {
        const int c = a.asString().compare(b.asString(), Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (a.type() == ConditionValue::Boolean && b.type() == ConditionValue::Boolean)
        return int(a.asBoolean()) - int(b.asBoolean());
    mismatch(x, y);
}

class Evaluator
{
public:
    Evaluator(const std::vector<Node>& nodes, const ConditionEvaluator& names) : fNodes(nodes), fNames(names) {}

    ConditionValue eval(int i)
    {
        const Node& n = fNodes[std::size_t(i)];
        switch (n.op) {
        case Op::Lit: return n.value;
        // The value can be taken without a test because the parser has refused undefined names,
        // and the same constant evaluator serves both steps.
        case Op::Name: return *fNames.Value(n.name);
        case Op::Call: return call(n);
        case Op::Set: fail(u"Množinu lze použít jen za operátorem in"_s);
        case Op::Not: {
            const ConditionValue v = eval(n.a);
            if (v.type() == ConditionValue::Boolean)
                return ConditionValue::boolean(!v.asBoolean());
            // On an Integer "not" flips all bits, so not 0 gives -1.
            if (v.type() == ConditionValue::Integer)
                return ConditionValue::integer(~v.asInteger());
            mismatch(v, ConditionValue::boolean(false));
        }
        case Op::Neg: {
            const ConditionValue v = eval(n.a);
            if (v.type() == ConditionValue::Integer) {
                // The lowest 64-bit value has no positive counterpart, and negating it would be
                // undefined behaviour.
                if (v.asInteger() == std::numeric_limits<std::int64_t>::min())
                    overflow();
                return ConditionValue::integer(-v.asInteger());
            }
            if (v.type() == ConditionValue::Extended)
                return ConditionValue::extended(-v.asExtended());
            mismatch(v, ConditionValue::integer(0));
        }
        case Op::Plus: {
            const ConditionValue v = eval(n.a);
            if (!isNumber(v))
                mismatch(v, ConditionValue::integer(0));
            return v;
        }
        // The type of the left side decides. With a Boolean, false and (1 / 0 = 1) gives false and
        // the division is not carried out. With an Integer both sides are evaluated and combined
        // bit by bit: 6 and 3 gives 2. Mixing the two types is a mismatch when the right side is
        // reached.
        case Op::And:
        case Op::Or: {
            const ConditionValue a = eval(n.a);
            if (a.type() == ConditionValue::Boolean) {
                // Boolean operators stop as soon as the result is known.
                if (a.asBoolean() == (n.op == Op::Or))
                    return a;
                const ConditionValue b = eval(n.b);
                if (b.type() != ConditionValue::Boolean)
                    mismatch(a, b);
                return b;
            }
            const ConditionValue b = eval(n.b);
            const std::int64_t x = integer(a, b), y = integer(b, a);
            return ConditionValue::integer(n.op == Op::And ? (x & y) : (x | y));
        }
        case Op::In: {
            const ConditionValue v = eval(n.a);
            const Node& set = fNodes[std::size_t(n.b)];
            if (set.op != Op::Set)
                fail(u"Za operátorem in musí stát množina"_s);
            // Elements are tried in order and evaluation stops at the first match. For 3 in [1,
            // 2..4] the element 1 differs, then 3 >= 2 and 3 <= 4 gives true. Both bounds belong
            // to the range, and a reversed range such as 4..2 matches nothing.
            for (std::size_t k = 0; k + 1 < set.args.size(); k += 2) {
                const ConditionValue low = eval(set.args[k]);
                if (set.args[k + 1] < 0) {
                    if (compare(v, low) == 0)
                        return ConditionValue::boolean(true);
                } else {
                    const ConditionValue high = eval(set.args[k + 1]);
                    if (compare(v, low) >= 0 && compare(v, high) <= 0)
                        return ConditionValue::boolean(true);
                }
            }
            return ConditionValue::boolean(false);
        }
        default:
            return binary(n.op, eval(n.a), eval(n.b));
        }
    }

private:
    static ConditionValue binary(Op op, const ConditionValue& a, const ConditionValue& b)
    {
        switch (op) {
        case Op::Eq: return ConditionValue::boolean(compare(a, b) == 0);
        case Op::Ne: return ConditionValue::boolean(compare(a, b) != 0);
        case Op::Lt: return ConditionValue::boolean(compare(a, b) < 0);
        case Op::Gt: return ConditionValue::boolean(compare(a, b) > 0);
        case Op::Le: return ConditionValue::boolean(compare(a, b) <= 0);
        case Op::Ge: return ConditionValue::boolean(compare(a, b) >= 0);
        case Op::Xor:
            if (a.type() == ConditionValue::Boolean && b.type() == ConditionValue::Boolean)
                return ConditionValue::boolean(a.asBoolean() != b.asBoolean());
            return ConditionValue::integer(integer(a, b) ^ integer(b, a));
        case Op::Add:
            // A text joins only with a text. Unlike in a comparison nothing is converted, so 'a' +
            // 1 is a mismatch and needs inttostr(1).
            if (a.type() == ConditionValue::String || b.type() == ConditionValue::String)
                return ConditionValue::string(text(a, b) + text(b, a));
            [[fallthrough]];
        case Op::Sub:
        case Op::Mul: {
            if (!isNumber(a) || !isNumber(b))
                mismatch(a, b);
            // Integers stay Integer and raise an error when the result leaves 64 bits. One
            // Extended operand makes the whole calculation real.
            if (a.type() == ConditionValue::Integer && b.type() == ConditionValue::Integer) {
                std::int64_t r = 0;
                const bool over = op == Op::Add   ? __builtin_add_overflow(a.asInteger(), b.asInteger(), &r)
                                  : op == Op::Sub ? __builtin_sub_overflow(a.asInteger(), b.asInteger(), &r)
                                                  : __builtin_mul_overflow(a.asInteger(), b.asInteger(), &r);
                if (over)
                    overflow();
                return ConditionValue::integer(r);
            }
            const double x = toDouble(a), y = toDouble(b);
            return checkedReal(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
        }
        // Gives Extended also for two Integers: 7 / 2 is 3.5 and 4 / 2 is a real 2. That result no
        // longer fits where an Integer is required, as in odd or mod.
        case Op::Div: {
            if (!isNumber(a) || !isNumber(b))
                mismatch(a, b);
            if (toDouble(b) == 0)
                fail(u"Dělení nulou"_s);
            return checkedReal(toDouble(a) / toDouble(b));
        }
        case Op::IntDiv:
        case Op::Mod: {
            const std::int64_t x = integer(a, b), y = integer(b, a);
            if (y == 0)
                fail(u"Dělení nulou"_s);
            // This quotient does not fit 64 bits, and both C++ operators are undefined for it, so
            // it is handled before dividing. The remainder is 0. Otherwise division cuts toward
            // zero: -7 div 2 is -3 and -7 mod 2 is -1.
            if (x == std::numeric_limits<std::int64_t>::min() && y == -1)
                return op == Op::Mod ? ConditionValue::integer(0) : (overflow(), ConditionValue());
            return ConditionValue::integer(op == Op::IntDiv ? x / y : x % y);
        }
        case Op::Shl:
        case Op::Shr: {
            // The count keeps its low six bits, as shifting by 64 or more is undefined in C++: 1
            // shl 65 gives 2. Shifting unsigned fills with zeros from the left, so -1 shr 60 gives
            // 15.
            const std::int64_t x = integer(a, b), y = integer(b, a) & 63;
            return ConditionValue::integer(op == Op::Shl ? std::int64_t(std::uint64_t(x) << y)
                                                         : std::int64_t(std::uint64_t(x) >> y));
        }
        default:
            fail(u"Chybný výraz"_s);
        }
    }

    static const QString& str(const ConditionValue& v)
    {
        if (v.type() != ConditionValue::String)
            mismatch(v, ConditionValue::string(QString()));
        return v.asString();
    }
    static double num(const ConditionValue& v)
    {
        if (!isNumber(v))
            mismatch(v, ConditionValue::integer(0));
        return toDouble(v);
    }
    static std::int64_t toInt64(double d)
    {
        // The limits lie just inside the 64-bit range, since converting a value outside it is
        // undefined. Written as a negation, the test refuses NaN too.
        if (!(d > -9.2e18 && d < 9.2e18))
            overflow();
        return std::int64_t(d);
    }

    // All arguments are evaluated first, also those a function may not need. Indexing a[] needs no
    // check because the parser has compared their number with the table.
    ConditionValue call(const Node& n)
    {
        std::vector<ConditionValue> a;
        for (int arg : n.args)
            a.push_back(eval(arg));
        const QString& f = n.name;
        if (f == u"length")
            return ConditionValue::integer(str(a[0]).size());
        // The sought text comes first and positions count from 1: pos('b', 'abc') gives 2. A text
        // not found gives 0, from indexOf's -1.
        if (f == u"pos")
            return ConditionValue::integer(str(a[1]).indexOf(str(a[0])) + 1);
        if (f == u"copy") {
            const QString& s = str(a[0]);
            std::int64_t from = integer(a[1], a[0]), count = integer(a[2], a[0]);
            // A start below 1 moves to 1 without shortening the count, so copy('abc', 0, 2) gives
            // 'ab'. The count is cut to the text's length before narrowing, and mid() stops at the
            // end: copy('abcdef', 3, 9) gives 'cdef'.
            from = std::max<std::int64_t>(from, 1);
            if (count <= 0 || from > s.size())
                return ConditionValue::string(QString());
            return ConditionValue::string(s.mid(qsizetype(from - 1), qsizetype(std::min<std::int64_t>(count, s.size()))));
        }
        if (f == u"uppercase" || f == u"ansiuppercase")
            return ConditionValue::string(str(a[0]).toUpper());
        if (f == u"lowercase" || f == u"ansilowercase")
            return ConditionValue::string(str(a[0]).toLower());
        if (f == u"trim")
            return ConditionValue::string(str(a[0]).trimmed());
        if (f == u"inttostr")
            return ConditionValue::string(IntToStr(integer(a[0], ConditionValue::integer(0))));
        if (f == u"floattostr")
            return ConditionValue::string(FloatToStr(num(a[0])));
        if (f == u"strtoint" || f == u"strtointdef") {
            int v = 0;
            if (TryStrToInt(str(a[0]), v))
                return ConditionValue::integer(v);
            // The default is evaluated in every case, but its type is checked only when the text
            // does not convert.
            if (f == u"strtointdef")
                return ConditionValue::integer(integer(a[1], a[0]));
            fail(Format(u"'%s' není platné celé číslo", {str(a[0])}));
        }
        if (f == u"strtofloat")
            return ConditionValue::extended(StrToFloat(str(a[0])));
        if (f == u"abs") {
            if (a[0].type() == ConditionValue::Integer) {
                if (a[0].asInteger() == std::numeric_limits<std::int64_t>::min())
                    overflow();
                return ConditionValue::integer(std::abs(a[0].asInteger()));
            }
            return ConditionValue::extended(std::fabs(num(a[0])));
        }
        if (f == u"round") // halves to the even neighbour
            return ConditionValue::integer(toInt64(std::nearbyint(num(a[0]))));
        if (f == u"trunc")
            return ConditionValue::integer(toInt64(std::trunc(num(a[0]))));
        if (f == u"min" || f == u"max") {
            // Called only to refuse values that are not numbers, since compare() would also accept
            // texts. The chosen argument is returned as it is: min(1, 2.5) stays an Integer, and
            // on equality the first one wins.
            num(a[0]);
            num(a[1]);
            const bool first = f == u"min" ? compare(a[0], a[1]) <= 0 : compare(a[0], a[1]) >= 0;
            return first ? a[0] : a[1];
        }
        // Compares with 0 and not with 1, because the remainder of a negative odd number is -1.
        if (f == u"odd")
            return ConditionValue::boolean(integer(a[0], ConditionValue::integer(0)) % 2 != 0);
        if (f == u"sametext")
            return ConditionValue::boolean(str(a[0]).compare(str(a[1]), Qt::CaseInsensitive) == 0);
        fail(Format(u"Neznámá funkce '%s'", {f}));
    }

    const std::vector<Node>& fNodes;
    const ConditionEvaluator& fNames;
};

} // namespace

// The parser has to live until eval() returns, as the evaluator works on its nodes. Nothing is
// kept between calls, so the same expression is parsed anew each time.
ConditionValue ConditionEvaluator::Evaluate(const QString& expression) const
{
    Parser parser(expression, *this);
    const int root = parser.parse();
    Evaluator evaluator(parser.nodes, *this);
    return evaluator.eval(root);
}

// Numbers are true unless zero. A text may be true or false in any case of letters with blanks
// around it, or a number such as '0', which gives false. Any other text raises an error instead of
// counting as false.
bool ConditionEvaluator::ToBoolean(const ConditionValue& v)
{
    switch (v.type()) {
    case ConditionValue::Boolean: return v.asBoolean();
    case ConditionValue::Integer: return v.asInteger() != 0;
    case ConditionValue::Extended: return v.asExtended() != 0;
    case ConditionValue::String: {
        const QString s = v.asString().trimmed();
        if (s.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (TryStrToFloat(s, d))
            return d != 0;
        fail(Format(u"Hodnotu '%s' nelze převést na logickou hodnotu", {v.asString()}));
    }
    }
    return false;
}

// The result need not be Boolean: 3 - 2 gives true and 3 - 3 gives false. Errors in the expression
// are passed on to the caller, not turned into false.
bool ConditionEvaluator::EvaluateBool(const QString& expression) const
{
    return ToBoolean(Evaluate(expression));
}

} // namespace kx
