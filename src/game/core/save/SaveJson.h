#pragma once
// The JSON text of the save file: a compact writer and a pull reader. The
// record schema on top of them is SaveJsonSchema.h.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class JsonSerializerSettings;

// Writes compact JSON: no whitespace, strings escaping only the quote, the
// backslash and control characters; floats in their shortest round-trip
// text with ".0" on integral values, non-finite ones as "NaN", "Infinity" and
// "-Infinity" strings.
class JsonWriter {
public:
    JsonWriter(std::string &out, const JsonSerializerSettings &settings) : _out(out), _settings(settings) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Name(std::string_view name);

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void Float(float value);
    void String(std::string_view value);

    const JsonSerializerSettings &Settings() const { return _settings; }

    // The float's text as the file holds it, e.g. 0 -> "0.0", 0.1f -> "0.1".
    static std::string FloatText(float value);

private:
    void BeforeValue();
    void AppendQuoted(std::string_view text);

    std::string &_out;
    const JsonSerializerSettings &_settings;
    bool _needsComma = false;
};

// Why a text could not be read, with where.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads JSON tokens in order and throws JsonReadError on anything that is
// not valid JSON. Views it returns stay valid until the next read.
class JsonReader {
public:
    enum class Token { Object, Array, String, Number, True, False, Null, End };

    explicit JsonReader(std::string_view text);

    Token Peek();
    void ReadNull();
    bool ReadBool();
    std::string_view ReadString();
    // The number's text, checked against the JSON grammar.
    std::string_view ReadNumber();

    void BeginObject();
    // Steps to the next member; false at the closing brace. `first` starts
    // true for each object and is kept by the caller.
    bool NextMember(bool &first, std::string_view &name);
    void BeginArray();
    bool NextElement(bool &first);

    // Skips one value of any shape, checking it.
    void SkipValue();
    // Only whitespace may follow the top-level value.
    void ExpectEnd();

    [[noreturn]] void Fail(std::string_view what) const;

private:
    void SkipWhitespace();
    void Expect(char c);
    void ExpectWord(std::string_view word);
    std::string_view ParseString();

    std::string_view _text;
    size_t _position = 0;
    std::string _scratch; // decoded strings with escapes or repaired UTF-8
};

} // namespace game
