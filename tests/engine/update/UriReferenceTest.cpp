// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/update/UriReference.h"

#include <gtest/gtest.h>

#include <string>

using namespace slideengine;

namespace {

// Checks isUriReference against a table of texts, each paired with the verdict it should get. The
// test body runs once per row and prints the text when the verdict differs. Accepted rows cover
// full addresses and relative references; refused ones range from the empty text to bad escapes,
// hosts and ports.
struct UriCase {
    // A std::string, so that a row can carry a NUL byte inside its text.
    std::string text;
    bool valid;
};

class UriReferenceTest : public testing::TestWithParam<UriCase> {};

TEST_P(UriReferenceTest, FollowsTheGenericSyntax) {
    EXPECT_EQ(isUriReference(GetParam().text), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UriReferenceTest,
    testing::Values(UriCase{"https://updates.example.com/apps/velmora/version.json", true},
                    UriCase{"file:///tmp/feed%20one.json", true},
                    UriCase{"https://[::1]:8443/x?y=1#top", true},
                    UriCase{"https://user:pw@127.0.0.1:1/", true}, UriCase{"https://[v1.fe]/", true},
                    UriCase{"mailto:a@b.example", true},
                    // Relative references parse; the download refuses them later.
                    UriCase{"Velmora-2.0.zip", true}, UriCase{"//host/x", true}, UriCase{"/a?b#c", true},
                    UriCase{"a/b:c", true}, UriCase{"?q", true}, UriCase{"#f", true},
                    // Refused.
                    UriCase{"", false}, UriCase{"has space.zip", false}, UriCase{"https://h/%4", false},
                    UriCase{"https://h/%zz", false}, UriCase{"1http://x/", false}, UriCase{":x", false},
                    UriCase{"a:b c", false}, UriCase{"https://[::1/x", false},
                    UriCase{"https://[zz::1]/", false}, UriCase{"https://[::1%25eth0]/", false},
                    UriCase{"https://h:port/", false}, UriCase{"https://a@b@c/", false},
                    UriCase{"https://bücher.example/", false}, UriCase{"https://h/<x>", false},
                    UriCase{"https://h/a#b#c", false}, UriCase{"https://h/a|b", false},
                    UriCase{"https://h/a\nb", false}, UriCase{std::string("https://h/a\0b", 13), false}));

} // namespace
