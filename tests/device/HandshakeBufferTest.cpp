// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstring>

#include "device/HandshakeBuffer.h"
#include "platform/testing/SerialTestDoubles.h"

namespace vx31 {
namespace {

using test::Bytes;
using test::bytesOf;
using test::concat;
using test::noise;

// Feeds the pieces one read at a time; true when a reply was found after the last.
bool feed(HandshakeBuffer& b, const std::vector<Bytes>& pieces) {
    bool found = false;
    for (const Bytes& p : pieces) {
        std::memcpy(b.reserve(p.size()), p.data(), p.size());
        b.commit(p.size());
        found = b.scan();
    }
    return found;
}

const Bytes kFirstReply = bytesOf({0x02, 'L', 'N', '1', '2', '3', 0x03});
const Bytes kRecheckReply = bytesOf({0x02, 'L', 'N', '1', '2', 0x03});

struct FormCase {
    const char* name;
    std::size_t replyLength;
    Bytes bytes;
    bool found;
};

TEST(HandshakeBuffer, RecognisesOnlyTheReplyFormAskedFor) {
    const std::vector<FormCase> cases = {
        {"first form", 7, kFirstReply, true},
        {"re-check form", 6, kRecheckReply, true},
        {"short reply on first connection", 7, kRecheckReply, false},
        {"long reply on re-check", 6, kFirstReply, false},
        {"other letters", 7, bytesOf({0x02, 'L', 'X', '1', '2', '3', 0x03}), false},
        {"middle bytes not examined", 7, bytesOf({0x02, 'L', 'N', 0x02, 0x03, 0xff, 0x03}), true},
        {"after noise and an earlier answer", 7, concat({noise(40), bytesOf({0x02, 'D', 'D', 0x03}), kFirstReply}),
         true},
        {"incomplete", 7, Bytes(kFirstReply.begin(), kFirstReply.end() - 1), false},
    };
    for (const auto& c : cases) {
        HandshakeBuffer b(c.replyLength);
        EXPECT_EQ(feed(b, {c.bytes}), c.found) << c.name;
    }
}

TEST(HandshakeBuffer, FindsAReplySplitAtEveryPoint) {
    // Including replies whose device-chosen bytes hold an ETX: the scan must
    // come back to a reply that had begun, not only to the last ETX.
    for (const Bytes& reply : {kFirstReply, bytesOf({0x02, 'L', 'N', 0x03, 0x03, 'x', 0x03})}) {
        for (std::size_t cut = 1; cut < reply.size(); ++cut) {
            HandshakeBuffer b(HandshakeBuffer::kFirstReplyLength);
            const Bytes head = concat({noise(5), bytesOf({0x03}), Bytes(reply.begin(), reply.begin() + cut)});
            const Bytes tail(reply.begin() + cut, reply.end());
            EXPECT_FALSE(feed(b, {head})) << cut;
            EXPECT_TRUE(feed(b, {tail})) << "cut at " << cut;
        }
    }
}

TEST(HandshakeBuffer, OverflowKeepsWhatFollowsTheLastEtx) {
    HandshakeBuffer b(HandshakeBuffer::kFirstReplyLength);
    // 1000 bytes with an ETX at 990, then the start of a reply.
    Bytes first = noise(1000);
    first[990] = 0x03;
    const Bytes start = concat({first, Bytes(kFirstReply.begin(), kFirstReply.begin() + 3)});
    EXPECT_FALSE(feed(b, {start}));
    EXPECT_EQ(b.scanStart(), 990u);
    // 100 more bytes do not fit behind 1003: the 13 bytes from the ETX on move to the front.
    const Bytes rest = concat({Bytes(kFirstReply.begin() + 3, kFirstReply.end()), noise(96)});
    EXPECT_TRUE(feed(b, {rest}));
    EXPECT_EQ(b.fill(), 13u + 100u);
    EXPECT_EQ(b.data()[0], 0x03);
}

TEST(HandshakeBuffer, OverflowWithoutEtxKeepsTheNewestBytes) {
    HandshakeBuffer b(HandshakeBuffer::kFirstReplyLength);
    const Bytes head = concat({noise(1017), Bytes(kFirstReply.begin(), kFirstReply.begin() + 4)});
    EXPECT_FALSE(feed(b, {head}));
    // 1021 bytes, scan start 0: 1000 new ones leave room for the newest 24 only.
    const Bytes tail = concat({Bytes(kFirstReply.begin() + 4, kFirstReply.end()), noise(997)});
    EXPECT_TRUE(feed(b, {tail}));
    EXPECT_EQ(b.fill(), 1024u);
    EXPECT_EQ(b.scanStart(), 0u);
}

TEST(HandshakeBuffer, AFullBufferOfNoiseStaysBounded) {
    HandshakeBuffer b(HandshakeBuffer::kFirstReplyLength);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(feed(b, {noise(1024, static_cast<uint8_t>(i))}));
    EXPECT_LE(b.fill(), HandshakeBuffer::kCapacity);
    EXPECT_TRUE(feed(b, {kFirstReply}));
}

}  // namespace
}  // namespace vx31
