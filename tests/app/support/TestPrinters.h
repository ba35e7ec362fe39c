// SPDX-License-Identifier: GPL-3.0-or-later
// How QCOMPARE prints the standard and engine types the model uses.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QTest>

#include "engine/util/Uuid.h"

namespace QTest {

template <> inline char* toString(const std::string& text) {
    return qstrdup(text.c_str());
}

template <> inline char* toString(const slideengine::Uuid& id) {
    return qstrdup(id.string().c_str());
}

template <> inline char* toString(const std::vector<std::string>& texts) {
    std::string joined = "[";
    for (const auto& text : texts)
        joined += (joined.size() > 1 ? ", " : "") + text;
    return qstrdup((joined + "]").c_str());
}

} // namespace QTest
