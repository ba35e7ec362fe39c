// SPDX-License-Identifier: GPL-3.0-or-later
// Strict reading of model records. Private to the model's .cpp files.
// nlohmann::json would happily turn true into 1 or 30.5 into 30; documents come
// from outside, so every value's JSON type and range is checked here and any
// mismatch fails the whole record with the key path in the message.
#pragma once

#include "engine/model/ModelDecodeError.h"
#include "engine/util/Uuid.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slideengine::jsonread {

using nlohmann::json;

// "a.b" for a key, "a[2]" for an index; either side may be empty.
std::string joinPath(const std::string& parent, const std::string& child);

// Runs f, prefixing the path of any ModelDecodeError it throws.
template <class F>
auto nested(const std::string& path, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const ModelDecodeError& error) {
        throw ModelDecodeError(joinPath(path, error.path()), error.reason());
    }
}

double readDouble(const json& value, const std::string& path);
std::int64_t readInt64(const json& value, const std::string& path);
std::uint64_t readUInt64(const json& value, const std::string& path);
std::uint32_t readUInt32(const json& value, const std::string& path);
bool readBool(const json& value, const std::string& path);
std::string readString(const json& value, const std::string& path);
Uuid readUuid(const json& value, const std::string& path);
// An absolute or relative URL reference: no spaces, controls or characters a
// URL cannot hold, and well-formed percent escapes. Which URLs may be opened is
// decided later, by localPathFromUrl.
std::string readUrl(const json& value, const std::string& path);

template <class E>
E readEnum(const json& value, const std::string& path, std::optional<E> (*parse)(std::string_view)) {
    std::string text = readString(value, path);
    if (auto parsed = parse(text)) return *parsed;
    throw ModelDecodeError(path, "\"" + text + "\" is not one of the allowed values");
}

// The keys of one JSON object. A key whose value is null counts as missing.
class ObjectReader {
public:
    explicit ObjectReader(const json& value);

    const json* find(const char* key) const;
    const json& require(const char* key) const;

    double number(const char* key) const { return readDouble(require(key), key); }
    double number(const char* key, double fallback) const;
    std::int64_t int64(const char* key) const { return readInt64(require(key), key); }
    std::optional<std::int64_t> optionalInt64(const char* key) const;
    std::uint64_t uint64(const char* key) const { return readUInt64(require(key), key); }
    std::uint32_t uint32(const char* key) const { return readUInt32(require(key), key); }
    bool boolean(const char* key) const { return readBool(require(key), key); }
    bool boolean(const char* key, bool fallback) const;
    std::string string(const char* key) const { return readString(require(key), key); }
    std::string string(const char* key, const std::string& fallback) const;
    Uuid uuid(const char* key) const { return readUuid(require(key), key); }
    std::string url(const char* key) const { return readUrl(require(key), key); }

    template <class E>
    E enumeration(const char* key, std::optional<E> (*parse)(std::string_view)) const {
        return readEnum(require(key), key, parse);
    }
    template <class E>
    E enumeration(const char* key, std::optional<E> (*parse)(std::string_view), E fallback) const {
        const json* value = find(key);
        return value ? readEnum(*value, key, parse) : fallback;
    }

    template <class T>
    T record(const char* key) const {
        const json& value = require(key);
        return nested(key, [&] { return T::fromJson(value); });
    }
    template <class T>
    std::optional<T> optionalRecord(const char* key) const {
        const json* value = find(key);
        if (!value) return std::nullopt;
        return nested(key, [&] { return T::fromJson(*value); });
    }

    // elementReader(json, path) -> T
    template <class T, class R>
    std::vector<T> list(const char* key, R elementReader) const {
        return readList<T>(require(key), key, elementReader);
    }
    template <class T, class R>
    std::vector<T> optionalList(const char* key, R elementReader) const {
        const json* value = find(key);
        return value ? readList<T>(*value, key, elementReader) : std::vector<T>{};
    }

private:
    template <class T, class R>
    static std::vector<T> readList(const json& value, const std::string& path, R elementReader) {
        if (!value.is_array()) throw ModelDecodeError(path, "expected an array");
        std::vector<T> items;
        items.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i)
            items.push_back(elementReader(value[i], path + "[" + std::to_string(i) + "]"));
        return items;
    }

    const json& m_object;
};

// Reads a nested record at path, for list elements.
template <class T>
T readRecord(const json& value, const std::string& path) {
    return nested(path, [&] { return T::fromJson(value); });
}

} // namespace slideengine::jsonread
