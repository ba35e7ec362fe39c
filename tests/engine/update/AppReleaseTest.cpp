// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/update/AppRelease.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/model/ModelDecodeError.h"

using namespace slideengine;

namespace {

// ---- Versions ---------------------------------------------------------------

struct VersionCase {
    std::string a;
    std::string b;
    // Both flags false means the two versions count as equal.
    bool aIsNewer;
    bool bIsNewer;
};

class VersionComparisonTest : public testing::TestWithParam<VersionCase> {};

// Asks in both directions, since a single call returning false cannot tell an equal version from
// an older one.
TEST_P(VersionComparisonTest, ComparesDottedNumbers) {
    const auto& c = GetParam();
    EXPECT_EQ(AppRelease::isVersion(c.a, c.b), c.aIsNewer) << c.a << " vs " << c.b;
    EXPECT_EQ(AppRelease::isVersion(c.b, c.a), c.bIsNewer) << c.b << " vs " << c.a;
}

// Missing parts count as 0, so 1.2 equals 1.2.0 and an empty text equals 0. Empty parts between
// dots are dropped: 1..2 reads as 1.2 and .5 as 5. Parts compare as numbers, which puts 1.10 above
// 1.9, and a sign is accepted, so 1.-1 is older than 1.0.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionComparisonTest,
    testing::Values(VersionCase{"1.10", "1.9", true, false}, VersionCase{"1.2", "1.2.0", false, false},
                    VersionCase{"2", "1.9.9", true, false},
                    // Anything after the digits makes the part 0: 2.5-beta is 2.0.
                    VersionCase{"2.5-beta", "2.1", false, true}, VersionCase{"1.a5", "1.0", false, false},
                    VersionCase{"1.2 ", "1.0", false, false}, VersionCase{"1..2", "1.2", false, false},
                    VersionCase{".5", "5", false, false}, VersionCase{"", "0", false, false},
                    VersionCase{"", "0.0.1", false, true}, VersionCase{"1.-1", "1.0", false, true},
                    VersionCase{"+2", "1", true, false}, VersionCase{"+", "0", false, false},
                    // Beyond the signed 64-bit range a part counts as 0.
                    VersionCase{"9223372036854775808", "1", false, true},
                    VersionCase{"9223372036854775807", "9223372036854775806", true, false},
                    VersionCase{"-9223372036854775808", "-9223372036854775807", false, true}));

struct SystemCase {
    std::string minimumSystem;
    SystemVersion system;
    bool supported;
};

class SystemSupportTest : public testing::TestWithParam<SystemCase> {};

// Only the minimum is set on the release, so the answer cannot depend on the rest of the record.
TEST_P(SystemSupportTest, ComparesTheMinimumWithTheRunningSystem) {
    AppRelease release;
    release.minimumSystem = GetParam().minimumSystem;
    EXPECT_EQ(release.supports(GetParam().system), GetParam().supported) << GetParam().minimumSystem;
}

// The minimum itself is supported: 14.6.1 runs on 14.6.1 while 14.6.2 does not. Short minimums are
// filled with zeros, so 12 accepts 12.0.0, and an empty one accepts even 0.0.0.
INSTANTIATE_TEST_SUITE_P(
    Systems, SystemSupportTest,
    testing::Values(SystemCase{"14.0", {14, 0, 0}, true}, SystemCase{"15", {14, 6, 1}, false},
                    SystemCase{"14.6.2", {14, 6, 1}, false}, SystemCase{"14.6.1", {14, 6, 1}, true},
                    SystemCase{"12", {12, 0, 0}, true}, SystemCase{"12", {11, 9, 9}, false},
                    SystemCase{"1", {0, 0, 0}, false}, SystemCase{"", {0, 0, 0}, true}));

// ---- The feed record ------------------------------------------------------------

nlohmann::json feedObject() {
    // A complete valid record that the decoding tests copy and alter, so a failure there comes
    // from the altered key. The Vietnamese text and the markup must come through decoding
    // unchanged.
    return {{"version", "2.1"},
            {"date", "2025-03-01"},
            {"minimumSystem", "12"},
            {"notes", nlohmann::json::array({"Nhanh hơn", "<b>x</b>"})},
            {"updateURL", "https://updates.example.com/Velmora-2.1.zip"},
            {"size", 12300000},
            {"sha256", std::string(64, 'a')},
            {"signature", "AAAA"},
            {"downloadURL", "https://updates.example.com/velmora"},
            {"unknown", {{"ignored", true}}}};
}

TEST(AppReleaseDecoding, ReadsEveryFieldAndIgnoresUnknownKeys) {
    const AppRelease release = AppRelease::fromJson(feedObject());
    EXPECT_EQ(release.version, "2.1");
    EXPECT_EQ(release.date, "2025-03-01");
    EXPECT_EQ(release.minimumSystem, "12");
    EXPECT_EQ(release.notes, (std::vector<std::string>{"Nhanh hơn", "<b>x</b>"}));
    EXPECT_EQ(release.updateURL, "https://updates.example.com/Velmora-2.1.zip");
    EXPECT_EQ(release.size, 12300000);
    // Writing and reading again must lose nothing that equality compares.
    EXPECT_EQ(AppRelease::fromJson(release.toJson()), release);

    // A bare file name is accepted and kept as written, not resolved to a full address.
    auto relative = feedObject();
    relative["updateURL"] = "Velmora-2.1.zip";
    // The largest signed 64-bit value still decodes; size_beyond_int64 below is one higher and
    // must fail.
    relative["size"] = 9223372036854775807LL;
    EXPECT_EQ(AppRelease::fromJson(relative).updateURL, "Velmora-2.1.zip");
}

struct DecodeFailure {
    std::string name;
    std::string key;
    nlohmann::json value; // null removes the key
};

class AppReleaseDecodeFailureTest : public testing::TestWithParam<DecodeFailure> {};

// Changes one key of a valid record and expects the whole decode to throw, not to return a partly
// filled release.
TEST_P(AppReleaseDecodeFailureTest, FailsAsAWhole) {
    auto object = feedObject();
    if (GetParam().value.is_null())
        object.erase(GetParam().key);
    else
        object[GetParam().key] = GetParam().value;
    EXPECT_THROW(AppRelease::fromJson(object), ModelDecodeError);
}

std::vector<DecodeFailure> decodeFailures() {
    std::vector<DecodeFailure> cases;
    // All nine keys are required; leaving out any one of them is an error, with no default taking
    // its place.
    for (const char* key : {"version", "date", "minimumSystem", "notes", "updateURL", "size", "sha256",
                            "signature", "downloadURL"})
        cases.push_back({std::string("missing_") + key, key, nullptr});
    cases.push_back({"size_as_text", "size", "12"});
    cases.push_back({"size_with_fraction", "size", 12.5});
    cases.push_back({"size_beyond_int64", "size", 9223372036854775808ULL});
    cases.push_back({"size_as_boolean", "size", true});
    cases.push_back({"version_as_number", "version", 2.1});
    cases.push_back({"notes_as_text", "notes", "Nhanh hơn"});
    // One bad element spoils the list; the valid note beside it is not kept.
    cases.push_back({"note_as_number", "notes", nlohmann::json::array({"a", 1})});
    cases.push_back({"update_url_with_space", "updateURL", "https://h/Velmora 2.zip"});
    cases.push_back({"download_url_empty", "downloadURL", ""});
    return cases;
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Feeds, AppReleaseDecodeFailureTest, testing::ValuesIn(decodeFailures()),
                         [](const auto& info) { return info.param.name; });

TEST(AppReleaseDecoding, RefusesAnythingButAnObject) {
    // Even an array holding one valid record is refused; the decoder does not look inside it.
    EXPECT_THROW(AppRelease::fromJson(nlohmann::json::array({feedObject()})), ModelDecodeError);
    EXPECT_THROW(AppRelease::fromJson(nlohmann::json("2.1")), ModelDecodeError);
}

// ---- Verification -----------------------------------------------------------------

std::string base64(const unsigned char* bytes, std::size_t size) {
    // The length macro counts the terminating NUL: a 64-byte signature needs 89 characters here
    // and leaves 88 after the pop.
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    text.pop_back(); // the terminating NUL
    return text;
}

// Always yields 64 lower-case digits; DigestIsComparedAsExactText depends on that case.
std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string hex;
    char pair[3];
    for (unsigned char byte : digest) {
        // The width of 2 keeps leading zeros, so byte 0x0a becomes "0a"; pair has room for two
        // digits and the NUL.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// A publisher made in the test: its own key pair, signing any message.
class Publisher {
  public:
    Publisher() {
        // sodium_init returns 1 when the library is already running, so only a negative value is a
        // failure and several publishers can exist in one process.
        if (sodium_init() < 0) throw std::runtime_error("sodium_init");
        // Every instance gets a fresh random pair, so two publishers can stand for the right and
        // the wrong signer.
        crypto_sign_keypair(m_public, m_secret);
    }
    std::string publicKey() const { return base64(m_public, sizeof m_public); }
    // Returns the detached signature alone as base64, without the message in front.
    std::string sign(const std::string& message) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                             message.size(), m_secret);
        return base64(signature, sizeof signature);
    }
    // Fills just the fields that verification is given here. The signature covers the version and
    // the digest, not the archive bytes, so sha256 must be set before signing.
    AppRelease release(const std::string& archive, const std::string& version = "2.1") const {
        AppRelease release;
        release.version = version;
        release.sha256 = sha256Hex(archive);
        release.signature = sign(AppRelease::signedMessage(version, release.sha256));
        return release;
    }

  private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

// The space after \x04 ends the escape; without it the letter a would be read as another hex
// digit.
const std::string kArchive = "PK\x03\x04 a zip, as far as the signature cares";

TEST(AppReleaseVerification, SignedMessageIsThreeLines) {
    // The last line also ends in a line feed, which is part of the signed bytes.
    EXPECT_EQ(AppRelease::signedMessage("2.1", "ab"), "velmora\n2.1\nab\n");
}

TEST(AppReleaseVerification, AcceptsTheArchiveItDescribes) {
    const Publisher publisher;
    const AppRelease release = publisher.release(kArchive);
    EXPECT_TRUE(release.verifies(kArchive, publisher.publicKey()));
    // One extra byte changes the digest, although the signature over the release's own text is
    // still valid.
    EXPECT_FALSE(release.verifies(kArchive + " ", publisher.publicKey()));
    // A temporary second publisher supplies a well-formed key that did not sign this release.
    EXPECT_FALSE(release.verifies(kArchive, Publisher().publicKey()));
}

TEST(AppReleaseVerification, DigestIsComparedAsExactText) {
    const Publisher publisher;
    AppRelease release = publisher.release(kArchive);
    std::transform(release.sha256.begin(), release.sha256.end(), release.sha256.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Signed over the upper-case text, so only the digest comparison can refuse it.
    release.signature = publisher.sign(AppRelease::signedMessage(release.version, release.sha256));
    // Passing would mean that the digests were compared without regard to case.
    EXPECT_FALSE(release.verifies(kArchive, publisher.publicKey()));
}

struct SignedMessageCase {
    std::string name;
    std::string message; // with {D} for the digest
};

class WrongSignedMessageTest : public testing::TestWithParam<SignedMessageCase> {};

// The altered message is signed with the right key and the archive matches its digest, so the
// exact wording of the message is the one thing left to refuse.
TEST_P(WrongSignedMessageTest, FailsVerification) {
    const Publisher publisher;
    AppRelease release = publisher.release(kArchive);
    std::string message = GetParam().message;
    // Swaps the three characters {D} for the digest; each message must contain them, because a
    // failed find would make replace throw.
    message.replace(message.find("{D}"), 3, release.sha256);
    release.signature = publisher.sign(message);
    EXPECT_FALSE(release.verifies(kArchive, publisher.publicKey()));
}

// Each message differs from the expected one in a single respect: line endings, the final line
// feed, the leading word or the version.
INSTANTIATE_TEST_SUITE_P(Messages, WrongSignedMessageTest,
                         testing::Values(SignedMessageCase{"crlf", "velmora\r\n2.1\r\n{D}\r\n"},
                                         SignedMessageCase{"no_final_line_feed", "velmora\n2.1\n{D}"},
                                         SignedMessageCase{"other_slug", "slideshow\n2.1\n{D}\n"},
                                         SignedMessageCase{"other_version", "velmora\n2.0\n{D}\n"}),
                         [](const auto& info) { return info.param.name; });

TEST(AppReleaseVerification, MalformedKeysAndSignaturesAreFalseWithoutError) {
    const Publisher publisher;
    const AppRelease release = publisher.release(kArchive);
    const std::string key = publisher.publicKey();
    // 31 bytes encode to 44 characters, just as a 32-byte key does, so the length of the text
    // cannot give this one away; the decoded size must be checked.
    const unsigned char shortKey[31] = {1, 2, 3};
    const unsigned char zeros[32] = {};
    for (const std::string& bad :
         {std::string("not base64!"), key + "\n", key.substr(0, 43), key + "AAAA",
          base64(shortKey, sizeof shortKey), base64(zeros, sizeof zeros), std::string()}) {
        // The inner check wants false and the outer one wants no exception, so a malformed key
        // must be handled as an ordinary refusal.
        EXPECT_NO_THROW(EXPECT_FALSE(release.verifies(kArchive, bad)) << bad);
    }

    AppRelease badSignature = release;
    // Starts from a valid signature, so the added line feed alone has to cause the refusal;
    // surrounding whitespace is not trimmed.
    badSignature.signature += "\n";
    EXPECT_FALSE(badSignature.verifies(kArchive, key));
    badSignature.signature = release.signature.substr(0, 84) + "=="; // 63 bytes
    EXPECT_FALSE(badSignature.verifies(kArchive, key));
}

} // namespace
