#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace kx {

// A typed value of the condition language: "Integer", "Boolean", "Extended" or "String".
class ConditionValue
{
public:
    enum Type { Integer, Boolean, Extended, String };

    ConditionValue() = default;
    static ConditionValue integer(std::int64_t v) { return ConditionValue(v); }
    static ConditionValue boolean(bool v) { return ConditionValue(v); }
    static ConditionValue extended(double v) { return ConditionValue(v); }
    static ConditionValue string(const QString& v) { return ConditionValue(v); }

    Type type() const noexcept { return Type(fValue.index()); }
    std::int64_t asInteger() const { return std::get<std::int64_t>(fValue); }
    bool asBoolean() const { return std::get<bool>(fValue); }
    double asExtended() const { return std::get<double>(fValue); }
    const QString& asString() const { return std::get<QString>(fValue); }

    bool operator==(const ConditionValue& other) const = default;

private:
    template<typename T>
    explicit ConditionValue(T v) : fValue(std::move(v)) {}
    std::variant<std::int64_t, bool, double, QString> fValue{std::int64_t(0)};
};

// The expressions of template conditions ("Podminka", "PodmR"): Pascal syntax with the usual
// precedence (not; * / div mod and shl shr; + - or xor; = <> < > <= >= in), strings in single
// quotes with doubled quotes inside, #nn characters, sets [a, b, c..d] after "in", names and
// keywords without regard to case, and a few pure functions of text and numbers. It reads only
// the values defined on it: nothing touches a file, a process or the network. Every name of an
// expression must be defined, also in a part that evaluation skips. Errors raise kx::Exception
// with a Czech message.
class ConditionEvaluator
{
public:
    void Clear() { fValues.clear(); }
    void Define(const QString& name, const ConditionValue& value);
    bool IsDefined(const QString& name) const;
    std::optional<ConditionValue> Value(const QString& name) const;

    ConditionValue Evaluate(const QString& expression) const;
    // The value converted to Boolean: numbers are true when not 0, texts must read as a
    // Boolean or a number.
    bool EvaluateBool(const QString& expression) const;

    static bool ToBoolean(const ConditionValue& value);

private:
    QHash<QString, ConditionValue> fValues; // keys folded to lower case
};

} // namespace kx
