// SPDX-License-Identifier: Apache-2.0
// The core's messages: every identifier has its source text, worded byte for
// byte as the viewer has always shown it, and the places of a pattern are
// filled the way a translation may use them.

#include <gtest/gtest.h>

#include <set>

#include "platform/Message.h"
#include "platform/SystemServices.h"
#include "platform/testing/ScriptedServices.h"
#include "support/MessageCases.h"

using namespace vx31;

TEST(Message, EveryIdentifierHasItsSourceWordingUnchanged) {
    std::set<MessageId> covered;
    for (const test::MessageCase& c : test::messageCases()) {
        SCOPED_TRACE(messageSource(c.message.id));
        EXPECT_TRUE(covered.insert(c.message.id).second) << "listed twice";
        EXPECT_STRNE(messageSource(c.message.id), "");
        EXPECT_EQ(sourceWords(c.message), c.words);
    }
    // A message added without its source text (or its case here) fails.
    for (MessageId id : allMessageIds()) EXPECT_TRUE(covered.count(id)) << static_cast<int>(id);
    EXPECT_EQ(covered.size(), allMessageIds().size());
    EXPECT_STREQ(messageSource(MessageId::None), "");
    EXPECT_TRUE(sourceWords(Message()).empty());
}

TEST(Message, PlacesAreFilledAsPrintfWouldAndFaultyOnesAreKept) {
    struct Case {
        const char* what;
        std::u16string_view pattern;
        std::vector<MessageArg> args;
        std::u16string_view expected;
    };
    const Case cases[] = {
        {"text and number in order", u"%s: %d", {u"a", 7}, u"a: 7"},
        {"zero padding", u"%02d:%02d:%04d", {5, 12, 7}, u"05:12:0007"},
        {"the sign counts toward the width", u"[%03d][%02d][%4d]", {-5, -5, -5}, u"[-05][-5][  -5]"},
        {"wider than the width", u"%02d", {12345}, u"12345"},
        {"a number in a text place", u"%s件", {12}, u"12件"},
        {"percent signs", u"100%% %s%%", {u"x"}, u"100% x%"},
        {"named places reorder", u"%2$s, %1$s", {u"first", u"second"}, u"second, first"},
        {"named places leave the order of the rest", u"%2$d-%d-%d", {1, 2}, u"2-1-2"},
        {"an argument's own places stay text", u"%s は存在します。", {u"%s%d.csv"}, u"%s%d.csv は存在します。"},
        {"a place without its argument is kept", u"%s and %s", {u"one"}, u"one and %s"},
        {"a text in a number place is kept", u"%d files", {u"many"}, u"%d files"},
        {"unknown kinds are kept", u"%x %5.2f %", {1}, u"%x %5.2f %"},
        {"a named place beyond the arguments", u"%3$s", {u"a"}, u"%3$s"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatMessage(c.pattern, c.args), c.expected) << c.what;
}

TEST(Message, ServicesWithoutALanguageShowTheSourceWording) {
    // The test doubles and the console word through the source, so the
    // commands' messages and dialog filters read as they always have.
    ScriptedServices services;
    SystemServices& s = services;
    s.messageBox(Message(MessageId::AlreadyListed, {u"B.CSV"}), u"", MessageBoxType::YesNo);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, u"B.CSVは追加済みです。");
    EXPECT_EQ(services.messages[0].caption, std::u16string());
    EXPECT_EQ(services.messages[0].type, MessageBoxType::YesNo);
    EXPECT_EQ(s.words(MessageId::CsvSaveFilter), u"CSVファイル(*.csv)|*.csv||");
}
