// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/Uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using slideengine::Uuid;

namespace {

// Checks how Uuid reads and writes text, then that random ids have the right form and do not
// repeat when several threads make them at once.
TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    struct Case { const char* text; bool valid; };
    const Case cases[] = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F", true},
        {"e621e1f8-c36c-495a-93fc-0c247a3e6e5f", true},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5", false},    // short
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5FF", false},  // long
        {"E621E1F8C36C-495A-93FC-0C247A3E6E5F0", false},   // hyphen misplaced
        {"G621E1F8-C36C-495A-93FC-0C247A3E6E5F", false},   // not hex
        {"{E621E1F8-C36C-495A-93FC-0C247A3E6E5}", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto id = Uuid::parse(c.text);
        EXPECT_EQ(id.has_value(), c.valid) << c.text;
        if (id) {
            // One expected text serves both valid rows, because they spell the same id in
            // different case.
            EXPECT_EQ(id->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
        }
    }
    EXPECT_EQ(Uuid().string(), "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, RandomIdsAreVersionFourAndDistinctAcrossThreads) {
    // Sized before the threads start and not resized after, so each thread's reference stays valid
    // and each fills only its own list, without a lock.
    std::vector<std::vector<Uuid>> perThread(4);
    std::vector<std::thread> threads;
    for (auto& ids : perThread)
        threads.emplace_back([&ids] {
            for (int i = 0; i < 500; ++i) ids.push_back(Uuid::random());
        });
    // The lists may be read only once their writers have finished.
    for (auto& t : threads) t.join();
    std::set<Uuid> all;
    for (const auto& ids : perThread)
        for (const auto& id : ids) {
            const std::string text = id.string();
            // With groups of 8, 4 and 4 digits and their hyphens, index 14 opens the third group,
            // the version, and index 19 the fourth, whose top bits 10 allow only 8, 9, A or B.
            EXPECT_EQ(text[14], '4') << text;
            EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
            EXPECT_EQ(Uuid::parse(text), id);
            all.insert(id);
        }
    // Four threads with 500 ids each; a repeated id would make the set smaller.
    EXPECT_EQ(all.size(), 2000u);
}

} // namespace
