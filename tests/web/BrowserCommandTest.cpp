// What a browser may send, and the refusal of everything else.
#include <gtest/gtest.h>

#include "web/BrowserCommand.h"

namespace zun::web {
namespace {

// Gives an empty string for any parsed command. A case that parses when it should not then fails
// its comparison with the expected refusal text.
QString refusalOf(const BrowserCommand& c) {
    const auto* r = std::get_if<Refusal>(&c);
    return r ? r->text : QString();
}

TEST(BrowserCommand, readsEveryCommandWithItsFields) {
    const auto login = parseBrowserCommand(
        R"({"t":"login","id":"budi","password":"rahasia","session":"G-0001","index":"2"})");
    ASSERT_TRUE(std::holds_alternative<LoginCommand>(login));
    EXPECT_EQ(std::get<LoginCommand>(login).id, QStringLiteral("budi"));
    EXPECT_EQ(std::get<LoginCommand>(login).password, QStringLiteral("rahasia"));
    EXPECT_EQ(std::get<LoginCommand>(login).session, QStringLiteral("G-0001"));
    EXPECT_EQ(std::get<LoginCommand>(login).packageIndex, QStringLiteral("2"));
    // The race and the package may be left to the service.
    EXPECT_TRUE(std::holds_alternative<LoginCommand>(
        parseBrowserCommand(R"({"t":"login","id":"budi","password":"x"})")));
    // Text fields come through exactly as sent, so "3/4" and "-1,5" are not read as numbers.
    EXPECT_EQ(std::get<EnterCommand>(parseBrowserCommand(R"({"t":"enter","v":"3/4"})")).text,
              QStringLiteral("3/4"));
    EXPECT_EQ(std::get<TextCommand>(parseBrowserCommand(R"({"t":"text","v":"-1,5"})")).text,
              QStringLiteral("-1,5"));
    EXPECT_EQ(std::get<ResumeCommand>(parseBrowserCommand(R"({"t":"resume","token":"ab"})")).token,
              QStringLiteral("ab"));
    // Bare commands carry no fields, and "x" maps to CloseCommand.
    EXPECT_TRUE(std::holds_alternative<SkipCommand>(parseBrowserCommand(R"({"t":"skip"})")));
    EXPECT_TRUE(std::holds_alternative<CloseCommand>(parseBrowserCommand(R"({"t":"x"})")));
    EXPECT_TRUE(std::holds_alternative<AcknowledgeCommand>(parseBrowserCommand(R"({"t":"ok"})")));
}

TEST(BrowserCommand, refusesWhatIsNoCommandWithAClearText) {
    // longField is one character over the per-field limit and is expected to be refused as
    // unrecognised, not as too long. oversized alone fills kMaxMessageBytes in its field, so the
    // message with its JSON around it goes past the message limit.
    const QByteArray longField =
        "{\"t\":\"text\",\"v\":\"" + QByteArray(kMaxFieldChars + 1, '1') + "\"}";
    const QByteArray oversized =
        "{\"t\":\"text\",\"v\":\"" + QByteArray(kMaxMessageBytes, '1') + "\"}";
    // Only the size check has its own text. Every other bad input, from non-JSON to an object
    // where a string is due, gets the same "not recognised" refusal.
    const struct {
        const char* why;
        QByteArray message;
        const char* refusal;
    } cases[] = {
        {"larger than the limit", oversized, "Pesan terlalu panjang."},
        {"not JSON", "enter 12", "Pesan tidak dikenali."},
        {"JSON but no object", R"(["enter","12"])", "Pesan tidak dikenali."},
        {"no command", R"({"v":"12"})", "Pesan tidak dikenali."},
        {"command not a string", R"({"t":5})", "Pesan tidak dikenali."},
        {"unknown command", R"({"t":"score","v":"100"})", "Pesan tidak dikenali."},
        {"missing field", R"({"t":"login","id":"budi"})", "Pesan tidak dikenali."},
        {"extra field", R"({"t":"enter","v":"1","skor":"99"})", "Pesan tidak dikenali."},
        {"field not a string", R"({"t":"enter","v":12})", "Pesan tidak dikenali."},
        {"field an object", R"({"t":"resume","token":{"$ne":""}})", "Pesan tidak dikenali."},
        {"field too long", longField, "Pesan tidak dikenali."},
        {"field on a bare command", R"({"t":"skip","n":"3"})", "Pesan tidak dikenali."},
        {"empty", "", "Pesan tidak dikenali."},
    };
    for (const auto& c : cases) {
        // why names the failing case in the test output.
        EXPECT_EQ(refusalOf(parseBrowserCommand(c.message)), QString::fromUtf8(c.refusal)) << c.why;
    }
}

}  // namespace
}  // namespace zun::web
