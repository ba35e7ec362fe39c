// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/NameOrder.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace slideengine::nameorder {

namespace {

struct CollatorClose {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorClose>;

// Built once; ICU allows concurrent use of a collator for comparisons and keys.
const UCollator* collator() {
    static const CollatorPtr shared = [] {
        // The user's locale, except that the C/POSIX locale's collation is
        // plain code point order; the root collation stands in for it.
        const char* locale = uloc_getDefault();
        if (!locale || std::strstr(locale, "POSIX") || std::strcmp(locale, "c") == 0) locale = "";
        UErrorCode status = U_ZERO_ERROR;
        CollatorPtr made(ucol_open(locale, &status));
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            made.reset(ucol_open("", &status));
        }
        if (U_FAILURE(status)) return CollatorPtr();
        // Secondary strength: accents count, case does not.
        ucol_setAttribute(made.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(made.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        if (U_FAILURE(status)) return CollatorPtr();
        return made;
    }();
    return shared.get();
}

std::vector<UChar> toUtf16(std::string_view utf8) {
    if (utf8.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2)) return {};
    std::vector<UChar> out(utf8.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Invalid bytes become U+FFFD instead of failing: any name still gets a place.
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

// Without ICU's data, fall back to bytes with ASCII case folded.
std::string foldedBytes(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::string sortKey(std::string_view utf8Name) {
    const UCollator* shared = collator();
    if (!shared) return foldedBytes(utf8Name);
    std::vector<UChar> text = toUtf16(utf8Name);
    std::string key(64, '\0');
    for (;;) {
        int32_t needed =
            ucol_getSortKey(shared, text.data(), static_cast<int32_t>(text.size()),
                            reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
        if (needed <= 0) return foldedBytes(utf8Name);
        if (static_cast<size_t>(needed) <= key.size()) {
            key.resize(static_cast<size_t>(needed) - 1); // drop the terminating zero
            return key;
        }
        key.assign(static_cast<size_t>(needed), '\0');
    }
}

int compare(std::string_view a, std::string_view b) {
    std::string ka = sortKey(a), kb = sortKey(b);
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

} // namespace slideengine::nameorder
