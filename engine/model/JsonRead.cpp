// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/JsonRead.h"

#include <cmath>
#include <limits>

namespace slideengine {

namespace jsonread {

namespace {

// Checks JSON values and converts them for the model records. The free read functions test a
// value's JSON type and range and throw ModelDecodeError with the path they were given;
// ObjectReader looks up a key and hands its value to them with the key as path. Narrower reads
// build on wider ones: readUInt32 goes through readUInt64, and readUuid and readUrl go through
// readString.
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double twoTo64 = 18446744073709551616.0;

// The finiteness test is needed because an infinity equals its own truncation; NaN would fail the
// comparison anyway.
bool isIntegral(double v) { return std::isfinite(v) && std::trunc(v) == v; }

// Bytes from 0x7F up are refused along with controls and space, so non-ASCII text has to arrive
// percent-encoded.
bool isUrlByte(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
        return false;
    default:
        return true;
    }
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

std::string joinPath(const std::string& parent, const std::string& child) {
    if (parent.empty()) return child;
    if (child.empty()) return parent;
    // An index attaches without a dot: "a" and "[2]" give "a[2]", while "a[2]" and "b" give
    // "a[2].b".
    if (child.front() == '[') return parent + child;
    return parent + "." + child;
}

double readDouble(const json& value, const std::string& path) {
    // is_number() is false for booleans: true is not 1.
    if (!value.is_number()) throw ModelDecodeError(path, "expected a number");
    return value.get<double>();
}

std::int64_t readInt64(const json& value, const std::string& path) {
    // is_number_integer() is also true for unsigned values, so the second test leaves those to the
    // branch below, where the upper limit is checked.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw ModelDecodeError(path, "number out of range for a signed 64-bit integer");
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        if (!isIntegral(v)) throw ModelDecodeError(path, "expected an integer");
        // The lower bound is inclusive and the upper exclusive because 2^63 is exact as a double,
        // while the largest int64 would round up to it. So 30.0 reads as 30, and
        // 9223372036854775808.0 is refused instead of overflowing the cast.
        if (v < -twoTo63 || v >= twoTo63)
            throw ModelDecodeError(path, "number out of range for a signed 64-bit integer");
        return static_cast<std::int64_t>(v);
    }
    throw ModelDecodeError(path, "expected an integer");
}

std::uint64_t readUInt64(const json& value, const std::string& path) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // Only signed values get here, as unsigned ones have already returned.
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < 0) throw ModelDecodeError(path, "number out of range for an unsigned integer");
        return static_cast<std::uint64_t>(v);
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        if (!isIntegral(v)) throw ModelDecodeError(path, "expected an integer");
        // -0.0 is not below 0, so it passes and reads as 0.
        if (v < 0 || v >= twoTo64) throw ModelDecodeError(path, "number out of range for an unsigned integer");
        return static_cast<std::uint64_t>(v);
    }
    throw ModelDecodeError(path, "expected an integer");
}

std::uint32_t readUInt32(const json& value, const std::string& path) {
    std::uint64_t v = readUInt64(value, path);
    if (v > std::numeric_limits<std::uint32_t>::max())
        throw ModelDecodeError(path, "number out of range for an unsigned 32-bit integer");
    return static_cast<std::uint32_t>(v);
}

bool readBool(const json& value, const std::string& path) {
    if (!value.is_boolean()) throw ModelDecodeError(path, "expected a boolean");
    return value.get<bool>();
}

std::string readString(const json& value, const std::string& path) {
    if (!value.is_string()) throw ModelDecodeError(path, "expected a string");
    return value.get<std::string>();
}

Uuid readUuid(const json& value, const std::string& path) {
    std::string text = readString(value, path);
    if (auto id = Uuid::parse(text)) return *id;
    throw ModelDecodeError(path, "\"" + text + "\" is not a UUID");
}

std::string readUrl(const json& value, const std::string& path) {
    std::string text = readString(value, path);
    bool valid = !text.empty();
    for (size_t i = 0; valid && i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // An escape needs two hex digits after the '%': "a%4" fails because i + 2 is 3, the text's
        // length. The digits themselves are then visited as ordinary bytes.
        if (!isUrlByte(c)) valid = false;
        else if (c == '%') valid = i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
    }
    if (!valid) throw ModelDecodeError(path, "\"" + text + "\" is not a URL");
    return text;
}

// Only a reference to the JSON object is kept, so that object must outlive the reader.
ObjectReader::ObjectReader(const json& value) : m_object(value) {
    // The path is empty because the reader does not know its own place; an enclosing nested() call
    // prefixes it.
    if (!value.is_object()) throw ModelDecodeError("", "expected an object");
}

// The returned pointer refers into the JSON object and holds only while that object is unchanged.
const json* ObjectReader::find(const char* key) const {
    auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null()) return nullptr;
    return &*it;
}

const json& ObjectReader::require(const char* key) const {
    if (const json* value = find(key)) return *value;
    throw ModelDecodeError(key, "missing key");
}

// The fallback stands in only for a missing or null key. A present value of the wrong type still
// throws, and the same goes for the other fallback readers below.
double ObjectReader::number(const char* key, double fallback) const {
    const json* value = find(key);
    return value ? readDouble(*value, key) : fallback;
}

std::optional<std::int64_t> ObjectReader::optionalInt64(const char* key) const {
    const json* value = find(key);
    if (!value) return std::nullopt;
    return readInt64(*value, key);
}

bool ObjectReader::boolean(const char* key, bool fallback) const {
    const json* value = find(key);
    return value ? readBool(*value, key) : fallback;
}

std::string ObjectReader::string(const char* key, const std::string& fallback) const {
    const json* value = find(key);
    return value ? readString(*value, key) : fallback;
}

} // namespace jsonread

} // namespace slideengine
